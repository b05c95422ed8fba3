// Holder objects of the shaped block kinds.
#include "blocks/BlockObject.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "world/Chunk.h"

namespace ew {

GameObject* CreateBlockObject(MoxVoxel::Chunk* chunk, const BlockObjectRequest& request, GameObject** copy) {
    if (copy) *copy = nullptr;
    if (!chunk || !chunk->gameObject()) return nullptr;
    Scene& scene = chunk->scene();
    // Templates are looked up by path each time rather than kept in a static pointer: a static
    // would outlive the scene that owns the template (tests and scene reloads make new scenes).
    const Template* t = scene.LoadTemplate(request.templatePath);
    GameObject* holder = scene.CreateObject(request.name, chunk->gameObject());
    holder->transform().localPosition = request.localPosition;
    holder->transform().localRotation = math::Identity();
    if (t) {
        GameObject* c = scene.Instantiate(t, holder->transform().position(), holder->transform().rotation(), holder);
        if (c) {
            c->transform().localPosition = Vector3(0);
            c->transform().localRotation = math::Euler(request.copyEuler);
            if (copy) *copy = c;
        }
    } else {
        static std::set<std::string>* warned = new std::set<std::string>();
        if (warned->insert(request.templatePath).second) {
            Log::Warning(std::string(request.ownerClass) + ": no template " + request.templatePath);
        }
    }
    return holder;
}

void DestroyBlockObject(Handle<GameObject>& holder) {
    if (GameObject* h = holder.Get()) h->scene().Destroy(h);
    holder.Reset();
}

}  // namespace ew
