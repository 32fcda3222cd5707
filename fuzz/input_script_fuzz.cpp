// Input scripts from anywhere: an error naming the place, or a script that plays back.
#include "app/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  rt::ScriptedInput script;
  std::string error;
  if (!app::ParseInputScript(fuzz::Text(data, size), "script.json", script, error)) return 0;
  rt::InputFrame previous, frame;
  for (int f = 0; f < 8; ++f) {
    script.Sample(previous, f * 0.25, frame);
    previous = frame;
  }
  return 0;
}
