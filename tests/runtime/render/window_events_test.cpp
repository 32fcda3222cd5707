/*
 * Checks how raw SDL events become the WindowEvents a frame reads. Two tests hand-build events and
 * pass them straight to RenderWindow::Translate, which lets them choose the window size and pixel
 * scale. The last one goes through SDL's own queue and PollEvents on the shared window, so it
 * drains that queue before pushing anything.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "gl_test_window.h"

namespace rt {
namespace {

SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(WindowEventsTest, MousePositionsAreInPixelsWithYUp) {
  WindowEvents out;
  const glm::ivec2 size(320, 240);
  // SDL counts y down from the top, so the flip is height - 1 - y: row 0 gives 239 and row 239
  // gives 0.
  RenderWindow::Translate(Button(SDL_MOUSEBUTTONDOWN, 10, 0), size, glm::vec2(1), out);
  RenderWindow::Translate(Button(SDL_MOUSEBUTTONUP, 10, 239), size, glm::vec2(1), out);
  ASSERT_EQ(out.mouseButtons.size(), 2u);
  EXPECT_TRUE(out.mouseButtons[0].down);
  EXPECT_EQ(out.mouseButtons[0].position, glm::ivec2(10, 239)) << "the top row is the highest y";
  EXPECT_FALSE(out.mouseButtons[1].down);
  EXPECT_EQ(out.mouseButtons[1].position, glm::ivec2(10, 0));

  // On a high-density display window points are scaled to drawable pixels.
  WindowEvents dense;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  RenderWindow::Translate(move, {640, 480}, glm::vec2(2), dense);
  EXPECT_TRUE(dense.mouseMoved);
  // Scaling comes before the flip: 50 * 2 = 100, then 480 - 1 - 100 = 379. The size passed in is
  // therefore already in drawable pixels.
  EXPECT_EQ(dense.mousePosition, glm::ivec2(200, 379));
}

TEST(WindowEventsTest, KeysReportKeycodeAndLowerCaseCharacter) {
  struct Case {
    SDL_Keycode key;
    char character;
  };
  // Escape has keycode 27, which would fit in a char, yet it must report no character.
  const Case cases[] = {{SDLK_a, 'a'}, {SDLK_z, 'z'}, {SDLK_SPACE, ' '}, {SDLK_5, '5'},
                        {SDLK_ESCAPE, 0}, {SDLK_LEFT, 0}};
  for (const Case& c : cases) {
    WindowEvents out;
    RenderWindow::Translate(Key(c.key), {1, 1}, glm::vec2(1), out);
    ASSERT_EQ(out.keysDown.size(), 1u);
    EXPECT_EQ(out.keysDown[0].keycode, c.key);
    EXPECT_EQ(out.keysDown[0].character, c.character) << c.key;
  }
  WindowEvents held;
  RenderWindow::Translate(Key(SDLK_r, true), {1, 1}, glm::vec2(1), held);
  EXPECT_FALSE(held.KeyPressed('r')) << "auto repeat is not a new press";
}

TEST(WindowEventsTest, CloseAndResizeReachTheFrame) {
  RenderWindow& window = testing_support::SharedWindow();
  window.PollEvents();  // start from an empty queue
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, 5, 5);
  SDL_PushEvent(&down);
  WindowEvents events = window.PollEvents();
  EXPECT_TRUE(events.closeRequested);
  ASSERT_EQ(events.mouseButtons.size(), 1u);
  // y = 5 flips to height - 1 - 5, hence the 6.
  EXPECT_EQ(events.mouseButtons[0].position.y, window.size().y - 6);

  window.SetSize(400, 300);
  EXPECT_EQ(window.size(), glm::ivec2(400, 300));
  window.SetSize(320, 240);
  EXPECT_EQ(window.PollEvents().size, glm::ivec2(320, 240));
}

}  // namespace
}  // namespace rt
