// Holder objects of the shaped block kinds.
#include "blocks/BlockObject.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "world/Chunk.h"

namespace ew {

GameObject* CreateBlockObject(MoxVoxel::Chunk* chunk, const BlockObjectSpec& spec, GameObject** copy) {
    if (copy) *copy = nullptr;
    if (!chunk || !chunk->gameObject()) return nullptr;
    Scene& scene = chunk->scene();
    // Templates are looked up by path each time rather than kept in a static pointer: a static
    // would outlive the scene that owns the template (tests and scene reloads make new scenes).
    const Template* t = scene.LoadTemplate(spec.templatePath);
    GameObject* holder = scene.CreateObject(spec.name, chunk->gameObject());
    holder->transform().localPosition = spec.localPosition;
    holder->transform().localRotation = math::Identity();
    if (t) {
        GameObject* c = scene.Instantiate(t, holder->transform().position(), holder->transform().rotation(), holder);
        if (c) {
            c->transform().localPosition = Vector3(0);
            c->transform().localRotation = math::Euler(spec.copyEuler);
            if (copy) *copy = c;
        }
    } else {
        static std::set<std::string>* warned = new std::set<std::string>();
        if (warned->insert(spec.templatePath).second) {
            Log::Warning(std::string(spec.ownerClass) + ": no template " + spec.templatePath);
        }
    }
    return holder;
}

void DestroyBlockObject(Handle<GameObject>& holder) {
    if (GameObject* h = holder.Get()) h->scene().Destroy(h);
    holder.Reset();
}

}  // namespace ew
