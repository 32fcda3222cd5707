/*
 * Reads JSON scenes, prefabs and the build list. SceneFileReader works in two passes over a scene
 * under construction: the first creates objects and components and queues their field values, the
 * second, ApplyFields, writes those values once the whole tree exists, so that a field may refer
 * to an object further down the file. ReadObject calls itself for children and for prefabs, and a
 * prefab instance is read as the prefab's root with the instance's own keys laid over it. The
 * first failure stops the reading and is reported with file and JSON pointer.
 */
#include "runtime/assets/scene_file.h"

#include <cstdlib>
#include <map>
#include <set>

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/storage/json_file.h"

namespace rt {
namespace fs = std::filesystem;

// The first candidate holding a build_list.json wins: the environment variable, then the folders
// from the executable upwards, then the working directory. When none fits, path_ stays as it was.
bool AssetFolder::Discover(const fs::path& executable) {
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("SLINGSHOT_ASSETS")) candidates.emplace_back(env);
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(executable, ec);
  fs::path dir = exe.parent_path();
  // The count bounds the climb, because the parent of a root directory is that directory itself.
  // For /g/bin/app/run the candidates are /g/bin/app/assets, /g/bin/assets, /g/assets and /assets.
  for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) candidates.push_back(dir / "assets");
  candidates.push_back(fs::current_path(ec) / "assets");
  for (auto& c : candidates)
    if (fs::exists(c / "build_list.json", ec)) {
      path_ = c;
      return true;
    }
  return false;
}

namespace {

// Leaves `out` untouched on failure. A parse fault gets the file name put before it, so callers
// can pass the error on as it is.
bool ReadJsonFile(const fs::path& file, Json& out, std::string& error) {
  const std::optional<std::string> text = JsonFile::ReadText(file, &error);
  if (!text) return false;
  JsonFault fault;
  std::optional<Json> value = ParseJson(*text, fault);
  if (!value) {
    error = file.string() + ": " + fault.Describe();
    return false;
  }
  out = std::move(*value);
  return true;
}

// A field value waiting for the second pass. `file` and `pointer` are kept for the error message,
// and `holder` is the object from which relative paths in the value start.
struct PendingField {
  Component* component;
  const FieldInfo* field;
  Json value;
  std::string file;
  std::string pointer;
  SceneObject* holder;
};

}  // namespace

// Reads scene and prefab files into a scene that is being built. It is named so that the scene classes can
// let it take the building steps that only the runtime takes (placing components and children as it reads).
class SceneFileReader {
 public:
  explicit SceneFileReader(Scene& scene) : scene_(scene) {}

  bool ReadScene(const Json& j, const std::string& file) {
    if (!j.is_object()) return Fail(file, "", "an object with \"name\" and \"objects\"");
    // Unknown keys are errors here and at each level below, so a misspelled key is reported
    // instead of silently ignored.
    for (auto& [key, value] : j.items())
      if (key != "name" && key != "objects") return Fail(file, "/" + key, "\"name\" or \"objects\" (unknown key)");
    auto it = j.find("objects");
    if (it == j.end() || !it->is_array()) return Fail(file, "/objects", "an array of objects");
    for (size_t i = 0; i < it->size(); ++i)
      if (!ReadObject((*it)[i], file, "/objects/" + std::to_string(i), nullptr, 0)) return false;
    return true;
  }

  // Wraps the name in a small object of the kind a scene file would hold, so that prefabs made
  // from code take the same path as nested ones. The caller still has to run ApplyFields.
  SceneObject* ReadPrefabInstance(const std::string& prefab, SceneObject* parent) {
    Json j = Json::object({{"prefab", prefab}});
    if (!ReadObject(j, "(code)", "", parent, 0)) return nullptr;
    return last_;
  }
  // Takes an instance that could not be read whole out of the scene again, and frees it. No step has run on
  // its components (the scene was being built), but the scene lists them: they leave the list first.
  void Discard(SceneObject* instance) {
    for (Component* c : instance->ComponentsInSubtree()) scene_.Unregister(c);
    if (SceneObject* p = instance->parent()) p->DetachChild(instance);
    else scene_.DetachRoot(instance);
  }

  // Writes in the order of queueing. A prefab's own fields are queued before the overrides of its
  // instance, so the override wins: with speed 2 in the prefab and 5 in the override, both are
  // written and 5 remains.
  bool ApplyFields() {
    for (auto& p : pending_) {
      FieldContext ctx;
      ctx.pointer = p.pointer;
      SceneObject* holder = p.holder;
      ctx.resolve = [this, holder](const std::string& path) { return Resolve(path, holder); };
      if (!p.field->read(*p.component, p.value, ctx)) {
        error_ = p.file + ": " + ctx.error;
        return false;
      }
    }
    pending_.clear();
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // Keeps only the first error, the one nearest the cause, and returns false so that callers can
  // fail and return in one statement. An empty pointer is shown as "/".
  bool Fail(const std::string& file, const std::string& pointer, const std::string& expected) {
    if (error_.empty()) error_ = file + ": " + (pointer.empty() ? "/" : pointer) + ": expected " + expected;
    return false;
  }

  // "./a" is below the holding object, "../a" beside it; going above a root object reaches the scene root.
  SceneObject* Resolve(const std::string& path, SceneObject* holder) const {
    // The search is tied to position 0, so this tests how the path begins. Other paths are looked
    // up from the scene.
    bool relative = path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
    if (!relative) return scene_.Find(path);
    // `at` is null exactly while sceneRoot is true. From A/B, "../C/D" strips "../", moves to A
    // and looks up "C/D" there; from the root object A, "../C" reaches the scene root and looks up
    // "C" among the scene's objects.
    SceneObject* at = holder;
    bool sceneRoot = false;
    std::string_view rest(path);
    while (!rest.empty()) {
      if (rest == "." || rest == "..") {
        if (rest == "..") at ? (void)(at = at->parent(), sceneRoot = at == nullptr) : void();
        rest = {};
      } else if (rest.rfind("./", 0) == 0) {
        rest.remove_prefix(2);
      } else if (rest.rfind("../", 0) == 0) {
        // There is nothing above the scene root, so one more step up finds no object.
        if (sceneRoot) return nullptr;
        at = at->parent();
        sceneRoot = at == nullptr;
        rest.remove_prefix(3);
      } else {
        return sceneRoot ? scene_.Find(rest) : at->Find(rest);
      }
    }
    // The path was used up by steps alone. If it stopped at the scene root, it names no object.
    return sceneRoot ? nullptr : at;
  }

  // Returns a pointer into prefabs_, or null after recording the error. The pointer stays good
  // while nested prefabs are added during its use, because a std::map does not move its elements
  // on insertion.
  const Json* LoadPrefab(const std::string& name, const std::string& file, const std::string& pointer) {
    auto cached = prefabs_.find(name);
    if (cached != prefabs_.end()) return &cached->second;
    // The test is on the text, so a name with two dots in a row anywhere is refused, "a..b"
    // included. Subfolders such as "ui/button" pass.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
      Fail(file, pointer, "a prefab name inside the prefabs folder, not '" + name + "'");
      return nullptr;
    }
    fs::path path = AssetFolder::Path() / "prefabs" / (name + ".json");
    Json j;
    std::string err;
    if (!ReadJsonFile(path, j, err)) {
      Fail(file, pointer, "an existing prefab ('" + name + "'): " + err);
      return nullptr;
    }
    // ReadObjectBody indexes "object" in a const value, which needs the key to be there; this
    // check guarantees it before the prefab enters the cache.
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object()) {
      Fail(path.string(), "/object", "the prefab's root object");
      return nullptr;
    }
    return &(prefabs_[name] = std::move(j));
  }

  static bool IsObjectKey(const std::string& k) {
    static const std::set<std::string> keys{"name", "tag", "active", "position", "rotation", "scale",
                                            "prefab", "components", "children", "overrides"};
    return keys.count(k) > 0;
  }

  // Poses hold no references and are set at once instead of queued. A missing key leaves that part
  // alone, so a prefab instance that gives only a position keeps the prefab's rotation and scale.
  bool ReadPose(const Json& j, const std::string& file, const std::string& pointer, SceneObject& o) {
    FieldContext ctx;
    if (auto it = j.find("position"); it != j.end()) {
      Vec3 v;
      ctx.pointer = pointer + "/position";
      if (!FieldCodec<Vec3>::Read(*it, v, ctx)) return Fail(file, ctx.pointer, "[x, y, z]");
      o.transform.SetLocalPosition(v);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
      Quat q;
      ctx.pointer = pointer + "/rotation";
      if (!FieldCodec<Quat>::Read(*it, q, ctx)) return Fail(file, ctx.pointer, "Euler angles [x, y, z] in degrees");
      o.transform.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
      Vec3 v;
      ctx.pointer = pointer + "/scale";
      if (!FieldCodec<Vec3>::Read(*it, v, ctx)) return Fail(file, ctx.pointer, "[x, y, z]");
      o.transform.SetLocalScale(v);
    }
    return true;
  }

  // Serves both component lists and overrides. It checks that each key is a registered field but
  // does not read the value, which may refer to an object not yet created; ApplyFields does that
  // later.
  bool ReadComponentFields(const Json& j, const std::string& file, const std::string& pointer, Component& c,
                           const ComponentType& type, SceneObject& holder) {
    for (auto& [key, value] : j.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) return Fail(file, pointer + "/enabled", "true or false");
        // The flag needs no other object, so it is set in this pass.
        c.SetEnabledFlagOnly(value.get<bool>());
        continue;
      }
      const FieldInfo* f = type.FindField(key);
      if (!f) return Fail(file, pointer + "/" + key, "a field of " + type.name + " (unknown field '" + key + "')");
      pending_.push_back({&c, f, value, file, pointer + "/" + key, &holder});
    }
    return true;
  }

  // Adds to what the object already has: on a prefab instance the listed components come after
  // those of the prefab. The type must be known before anything is added, as its `add` creates the
  // component on the object.
  bool ReadComponents(const Json& list, const std::string& file, const std::string& pointer, SceneObject& o) {
    if (!list.is_array()) return Fail(file, pointer, "an array of components");
    o.ReserveComponents(o.components().size() + list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& cj = list[i];
      std::string cp = pointer + "/" + std::to_string(i);
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        return Fail(file, cp + "/type", "a component type name");
      std::string typeName = cj["type"].get<std::string>();
      const ComponentType* type = Registry::Get().Find(typeName);
      if (!type) return Fail(file, cp + "/type", "a known component type, not '" + typeName + "'");
      Component* c = type->add(o);
      if (!ReadComponentFields(cj, file, cp, *c, *type, o)) return false;
    }
    return true;
  }

  // Changes parts of a prefab instance. The outer keys are paths below its root, with the empty
  // path for the root itself, and the inner keys are component types, or "active" for the object's
  // own flag. It adds no components: one of the type has to be there already.
  bool ReadOverrides(const Json& j, const std::string& file, const std::string& pointer, SceneObject& root) {
    if (!j.is_object()) return Fail(file, pointer, "an object of {\"path\": {\"Type\": {fields}}}");
    for (auto& [path, byType] : j.items()) {
      std::string pp = pointer + "/" + path;
      SceneObject* target = path.empty() ? &root : root.Find(path);
      if (!target) return Fail(file, pp, "a path inside the prefab, not '" + path + "'");
      if (!byType.is_object()) return Fail(file, pp, "an object of {\"Type\": {fields}}");
      for (auto& [typeName, fields] : byType.items()) {
        std::string tp = pp + "/" + typeName;
        if (typeName == "active") {
          if (!fields.is_boolean()) return Fail(file, tp, "true or false");
          target->SetActive(fields.get<bool>());
          continue;
        }
        const ComponentType* type = Registry::Get().Find(typeName);
        if (!type) return Fail(file, tp, "a known component type, not '" + typeName + "'");
        Component* c = nullptr;
        // Compares the exact class, so a derived component does not match its base. The loop does
        // not stop at a match: with two components of the class, the last one gets the fields.
        for (auto& comp : target->components()) {
          Component& candidate = *comp;
          if (std::type_index(typeid(candidate)) == type->type) c = &candidate;
        }
        if (!c) return Fail(file, tp, "a " + typeName + " on '" + target->Path() + "'");
        if (!fields.is_object()) return Fail(file, tp, "an object of fields");
        if (!ReadComponentFields(fields, file, tp, *c, *type, *target)) return false;
      }
    }
    return true;
  }

  // Two counters bound the recursion. `depth` grows only on entering a prefab, which ends a prefab
  // that includes itself, while objectDepth_ counts each open call, children and prefabs alike. A
  // prefab instance takes two levels while its prefab is read, one for the instance and one for
  // the prefab's root.
  bool ReadObject(const Json& j, const std::string& file, const std::string& pointer, SceneObject* parent, int depth) {
    if (depth > 16) return Fail(file, pointer, "prefabs nested less than 16 deep (a prefab includes itself?)");
    // Each file is bounded in nesting, but prefabs inside prefabs add up: the tree is read recursively.
    if (objectDepth_ >= kMaxObjectDepth)
      return Fail(file, pointer,
                  "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep, prefabs included");
    ++objectDepth_;
    const bool ok = ReadObjectBody(j, file, pointer, parent, depth);
    --objectDepth_;
    return ok;
  }

  // The order matters: the object is made from its prefab or name, then its own keys replace the
  // prefab's, then components and children are added, and overrides come last, when each path they
  // may name exists. On success the object is left in last_.
  bool ReadObjectBody(const Json& j, const std::string& file, const std::string& pointer, SceneObject* parent,
                      int depth) {
    if (!j.is_object()) return Fail(file, pointer, "an object");
    for (auto& [key, value] : j.items())
      if (!IsObjectKey(key)) return Fail(file, pointer + "/" + key, "an object key (unknown key '" + key + "')");

    SceneObject* o = nullptr;
    if (auto it = j.find("prefab"); it != j.end()) {
      if (!it->is_string()) return Fail(file, pointer + "/prefab", "a prefab name");
      const Json* prefab = LoadPrefab(it->get<std::string>(), file, pointer + "/prefab");
      if (!prefab) return false;
      std::string prefabFile = "prefabs/" + it->get<std::string>() + ".json";
      // The file name and pointer change to the prefab's, so an error inside it is reported where
      // it stands and not at the instance.
      if (!ReadObject((*prefab)["object"], prefabFile, "/object", parent, depth + 1)) return false;
      // Has to be read right after the call, since reading the children below sets last_ again.
      o = last_;
    } else {
      auto name = j.find("name");
      if (name == j.end() || !name->is_string()) return Fail(file, pointer + "/name", "the object's name");
      o = scene_.CreateObject(name->get<std::string>(), parent);
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) return Fail(file, pointer + "/name", "a string");
      o->name = it->get<std::string>();
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) return Fail(file, pointer + "/tag", "a string");
      o->SetTag(it->get_ref<const std::string&>());
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) return Fail(file, pointer + "/active", "true or false");
      o->SetActive(it->get<bool>());
    }
    if (!ReadPose(j, file, pointer, *o)) return false;
    if (auto it = j.find("components"); it != j.end())
      if (!ReadComponents(*it, file, pointer + "/components", *o)) return false;
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return Fail(file, pointer + "/children", "an array of objects");
      // Counts the children that came with the prefab as well as the listed ones.
      o->ReserveChildren(o->children().size() + it->size());
      for (size_t i = 0; i < it->size(); ++i)
        if (!ReadObject((*it)[i], file, pointer + "/children/" + std::to_string(i), o, depth)) return false;
    }
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!j.contains("prefab")) return Fail(file, pointer + "/overrides", "overrides only on a prefab instance");
      if (!ReadOverrides(*it, file, pointer + "/overrides", *o)) return false;
    }
    // Set after the children, each of which has put itself here, so the caller finds this object
    // and not its last child.
    last_ = o;
    return true;
  }

  static constexpr int kMaxObjectDepth = 64;

  Scene& scene_;
  // Calls of ReadObject now open. Values 0 to 63 let another one in, so at most 64 are open at
  // once.
  int objectDepth_ = 0;
  // Holds raw pointers to components and holders, so those objects must live until ApplyFields has
  // run.
  std::vector<PendingField> pending_;
  // Parsed prefabs by name, kept for the life of the reader: a prefab used many times in one scene
  // is read from disk once.
  std::map<std::string, Json> prefabs_;
  std::string error_;
  SceneObject* last_ = nullptr;
};

// Runs both passes, the second only if the first succeeded. It neither begins nor ends the
// building of the scene, which is left to the caller.
LoadResult LoadSceneJson(const Json& json, const std::string& fileName, Scene& scene) {
  SceneFileReader reader(scene);
  if (!reader.ReadScene(json, fileName) || !reader.ApplyFields()) return {false, reader.error()};
  return {};
}

LoadResult LoadSceneFile(const fs::path& file, Scene& scene) {
  Json j;
  std::string error;
  if (!ReadJsonFile(file, j, error)) return {false, error};
  return LoadSceneJson(j, file.string(), scene);
}

// Works on a running scene as well as on one being built. A running scene is put into building for
// the duration, so that no component starts before its fields are written; if it was building
// already, activation is left to whoever began it.
SceneObject* InstantiatePrefab(const std::string& prefab, Scene& scene, SceneObject* parent, LoadResult& result) {
  bool wasBuilding = scene.building();
  if (!wasBuilding) scene.BeginBuilding();
  SceneFileReader reader(scene);
  SceneObject* o = reader.ReadPrefabInstance(prefab, parent);
  if (!o || !reader.ApplyFields()) {
    result = {false, reader.error()};
    // Comes before Activate, which would otherwise start components whose fields are only partly
    // written.
    if (o) reader.Discard(o);
    if (!wasBuilding) scene.Activate();
    return nullptr;
  }
  if (!wasBuilding) scene.Activate();  // runs the steps of the new objects only: others have run theirs
  result = {};
  return o;
}

// Checks the whole list before handing anything over: `entries` is replaced only when each scene
// file could be read and has a name of its own. Paths are relative to the folder of the list.
LoadResult LoadBuildList(const fs::path& file, std::vector<SceneEntry>& entries) {
  Json j;
  std::string error;
  if (!ReadJsonFile(file, j, error)) return {false, error};
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
    return {false, file.string() + ": /scenes: expected a non-empty array of scene files"};
  fs::path base = file.parent_path();
  std::vector<SceneEntry> out;
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const Json& e = j["scenes"][i];
    std::string pointer = "/scenes/" + std::to_string(i);
    if (!e.is_string()) return {false, file.string() + ": " + pointer + ": expected a scene file path"};
    std::string rel = e.get<std::string>();
    if (rel.find("..") != std::string::npos || (!rel.empty() && rel.front() == '/'))
      return {false, file.string() + ": " + pointer + ": expected a path inside the assets folder, not '" + rel + "'"};
    fs::path sceneFile = base / rel;
    // Read here only for its name, so a missing or malformed file shows up now and not when the
    // scene is first opened.
    Json sj;
    if (!ReadJsonFile(sceneFile, sj, error)) return {false, file.string() + ": " + pointer + ": " + error};
    if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
      return {false, sceneFile.string() + ": /name: expected the scene's name"};
    std::string name = sj["name"].get<std::string>();
    for (auto& prior : out)
      if (prior.name == name) return {false, file.string() + ": " + pointer + ": expected a unique scene name, '" + name + "' is listed twice"};
    // Captures the path by value, because the function outlives this loop. The file is read afresh
    // at each load, and the parsed copy from above is dropped.
    out.push_back({name, [sceneFile](Scene& scene, std::string& err) {
                     LoadResult r = LoadSceneFile(sceneFile, scene);
                     err = r.error;
                     return r.ok;
                   },
                   sceneFile.lexically_normal().string()});
  }
  entries = std::move(out);
  return {};
}

}  // namespace rt
