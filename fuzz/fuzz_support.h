#pragma once
// Shared set-up of the fuzz targets: a quiet log, the shipped assets, a scratch folder per process.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/loop/engine.h"

namespace fuzz {

// Silences the log, points the asset folder at the source tree's assets and registers the game's content; once
// per process.
void Setup();
// A fresh engine, current until it goes, that finds sounds in the source tree as the game finds them in its own.
std::unique_ptr<rt::Engine> MakeEngine();
// A folder of this process's own, emptied on each call.
std::filesystem::path FreshFolder();
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);
std::string Text(const uint8_t* data, size_t size);

}  // namespace fuzz
