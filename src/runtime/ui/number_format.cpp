/*
 * Formats numbers in one locale shared by the whole process. It is made on first use from the
 * user's environment, and SetLocale replaces it. ResetLocale only drops it, so the next read makes
 * it anew.
 */
#include "runtime/ui/number_format.h"

#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "runtime/core/log.h"

namespace rt {
namespace {

std::unique_ptr<std::locale>& Current() {
  static std::unique_ptr<std::locale> current;
  return current;
}

std::locale UserLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

}  // namespace

// The reference points into the held locale, so it lasts only until the next SetLocale or
// ResetLocale.
const std::locale& NumberFormat::locale() {
  auto& current = Current();
  if (!current) current = std::make_unique<std::locale>(UserLocale());
  return *current;
}

bool NumberFormat::SetLocale(const std::string& name) {
  try {
    Current() = std::make_unique<std::locale>(name);
    return true;
  } catch (const std::runtime_error&) {
    Log::Warning("Locale '" + name + "' is not available; numbers use the C locale");
    Current() = std::make_unique<std::locale>(std::locale::classic());
    return false;
  }
}

void NumberFormat::SetLocale(const std::locale& l) { Current() = std::make_unique<std::locale>(l); }

void NumberFormat::ResetLocale() { Current().reset(); }

std::string NumberFormat::Fixed(double value, int decimals) {
  std::ostringstream out;
  out.imbue(locale());
  // Negative decimals count as 0: Fixed(2.7, -1) gives "3".
  out << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << value;
  return out.str();
}

}  // namespace rt
