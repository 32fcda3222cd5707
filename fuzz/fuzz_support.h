#pragma once
// Shared set-up of the fuzz targets: a quiet log, the shipped assets, a scratch folder per process.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// Silences the log and points the asset folder at the source tree's assets; once per process.
void Setup();
// A folder of this process's own, emptied on each call.
std::filesystem::path FreshFolder();
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);
std::string Text(const uint8_t* data, size_t size);

}  // namespace fuzz
