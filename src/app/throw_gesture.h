#pragma once
// One throw as a player's finger makes it: how far the slingshot is pulled, then the sideways swipes in flight.
#include <cstdint>
#include <random>
#include <vector>

namespace app {

struct Swipe {
  double at = 0;       // game seconds after the launch when the finger goes down
  float pixels = 0;    // horizontal travel on the 1080 x 1920 reference screen, + to the right
  double seconds = 0;  // how long the finger takes over it
};

struct ThrowGesture {
  float pull = 1;  // the pull amount at the release, 0.3 (exclusive) to 1
  std::vector<Swipe> swipes;  // in order of `at`; one finger, so each waits for the one before
};

// A throw a player could make at a level whose landing zone lies `aimPixels` of swipe to the side: mostly a firm
// pull, sometimes a half-hearted one; most players then swipe toward the zone in one to three swipes, judging the
// distance roughly and swiping at any moment of the flight, some do not steer at all and some swipe at random.
// The same generator state gives the same throw.
ThrowGesture PlausibleThrow(std::mt19937_64& rng, float aimPixels);

}  // namespace app
