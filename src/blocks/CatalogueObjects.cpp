/*
 * Turns the rows of DefaultCatalogue into scene objects, each a child of one root with a filled-in
 * BlockObj. Asking for a row's model registers its template if the scene lacks it. The returned
 * pointers keep the rows' order.
 */
#include "blocks/CatalogueObjects.h"

#include "blocks/BlockDisplayNames.h"
#include "blocks/BlockModels.h"
#include "blocks/BlockObj.h"
#include "blocks/Catalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew {

std::vector<BlockObj*> BuildCatalogue(Scene& scene) {
    std::vector<BlockObj*> out;
    GameObject* root = scene.CreateObject("Block Catalogue");
    for (const CatalogueEntry& e : DefaultCatalogue()) {
        GameObject* go = scene.CreateObject(EnumName(e.type), root);
        auto* entry = go->AddComponent<BlockObj>();
        entry->type = e.type;
        entry->category = e.category;
        entry->videosToUnlock = e.videosToUnlock;
        entry->blockName = BlockDisplayName(e.type);  // the name a player reads, in Chinese
        entry->model = BlockModelTemplate(scene, e.type);
        out.push_back(entry);
    }
    return out;
}

}  // namespace ew
