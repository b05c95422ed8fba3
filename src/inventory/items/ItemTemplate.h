// An item template: the data asset that describes one kind of item (its category, stack size,
// what using and equipping it gives, its tooltip pattern). Templates are XML files under
// assets/items/ (see ItemCatalogue.h); a template's name is its file's name without ".xml".
//
// The icon, the model and the object made on use are resource paths (a sprite, a scene template)
// kept as text: nothing in the game resolves them yet.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct ItemTemplate {
    static constexpr std::string_view XmlName = "ItemTemplate";

    std::string assetName;  // the key in the catalogue; not a field of the file

    std::string category;
    std::int32_t maxStack = 0;
    bool destroyable = false;
    std::string toolTip;
    std::string image;
    bool usageDestroy = false;
    std::int32_t usageHealth = 0;
    std::int32_t equipHealthBonus = 0;
    std::int32_t equipDamageBonus = 0;
    std::int32_t equipDefenseBonus = 0;
    std::string model;
    std::string spawnOnUse;

    template <class V>
    void Fields(V& v) {
        v("category", category);
        v("maxStack", maxStack);
        v("destroyable", destroyable);
        v("toolTip", toolTip);
        v("image", image);
        v("usageDestroy", usageDestroy);
        v("usageHealth", usageHealth);
        v("equipHealthBonus", equipHealthBonus);
        v("equipDamageBonus", equipDamageBonus);
        v("equipDefenseBonus", equipDefenseBonus);
        v("model", model);
        v("spawnOnUse", spawnOnUse);
    }

    using Catalogue = std::map<std::string, ItemTemplate, std::less<>>;

    // The template catalogue of the running game, built on first request (empty, with a logged
    // error, when the data files are broken).
    static const Catalogue& dict();
};
