/*
 * Turns a JSON script into calls on a ScriptedInput, checking each event just before passing it
 * on. Events go over in file order, and the first bad one stops the parse, so after a false result
 * the script may already hold the earlier events. Loading from disk only adds the reading of the
 * text.
 */
#include "app/input_script.h"

#include <cmath>

#include "runtime/storage/json_file.h"
#include "runtime/storage/json_parse.h"

namespace app {

bool ParseInputScript(const std::string& text, const std::string& file, rt::ScriptedInput& script,
                      std::string& error) {
  rt::JsonFault fault;
  const std::optional<nlohmann::json> parsed = rt::ParseJson(text, fault);
  if (!parsed) {
    error = file + ": " + fault.Describe();
    return false;
  }
  const nlohmann::json& j = *parsed;
  // Returns false so that a check can report and leave in one statement, with messages such as
  // "run.json: /events/2/type: expected ...".
  auto fail = [&](const std::string& pointer, const std::string& expected) {
    error = file + ": " + pointer + ": expected " + expected;
    return false;
  };
  // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
  // so contains comes first. An empty array passes and adds no events.
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
    return fail("/events", "an array of events");
  for (size_t i = 0; i < j["events"].size(); ++i) {
    const nlohmann::json& e = j["events"][i];
    std::string p = "/events/" + std::to_string(i);
    if (!e.is_object()) return fail(p, "an event object");
    // The type is tested before get, which throws on a value that is not a number.
    if (!e.contains("time") || !e["time"].is_number() || !std::isfinite(e["time"].get<double>()) ||
        e["time"].get<double>() < 0)
      return fail(p + "/time", "seconds from the start, 0 or more");
    double t = e["time"].get<double>();
    if (!e.contains("type") || !e["type"].is_string()) return fail(p + "/type", "\"down\", \"move\", \"up\", \"key\" or \"button\"");
    std::string type = e["type"].get<std::string>();
    // Writes out only when both coordinates are present and convert to float.
    auto position = [&](rt::Vec2& out) {
      if (!e.contains("x") || !e.contains("y")) return false;
      const std::optional<float> x = rt::FloatOf(e["x"]);
      const std::optional<float> y = rt::FloatOf(e["y"]);
      if (!x || !y) return false;
      out = {*x, *y};
      return true;
    };
    rt::Vec2 pos;
    if (type == "down" || type == "move" || type == "up") {
      if (!position(pos)) return fail(p, "pixel coordinates \"x\" and \"y\"");
      if (type == "down") script.PointerDown(t, pos);
      else if (type == "move") script.PointerMove(t, pos);
      else script.PointerUp(t, pos);
    } else if (type == "key") {
      if (!e.contains("key") || !e["key"].is_string() || e["key"].get<std::string>().empty())
        return fail(p + "/key", "a key: a letter or \"space\"");
      std::string k = e["key"].get<std::string>();
      // The cast relies on letter key codes equalling their character values, so only a single "a"
      // to "z" passes; "A" and "ab" are refused.
      if (k == "space") script.Key(t, rt::KeyCode::Space);
      else if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') script.Key(t, static_cast<rt::KeyCode>(k[0]));
      else return fail(p + "/key", "a key: a lower-case letter or \"space\"");
    } else if (type == "button") {
      // Only the type is checked here, not whether such a button exists.
      if (!e.contains("path") || !e["path"].is_string()) return fail(p + "/path", "the button's object path");
      script.Button(t, e["path"].get<std::string>());
    } else {
      return fail(p + "/type", "\"down\", \"move\", \"up\", \"key\" or \"button\"");
    }
  }
  return true;
}

bool LoadInputScript(const std::string& file, rt::ScriptedInput& script, std::string& error) {
  std::optional<std::string> text = rt::JsonFile::ReadText(file, &error);
  if (!text) return false;
  return ParseInputScript(*text, file, script, error);
}

}  // namespace app
