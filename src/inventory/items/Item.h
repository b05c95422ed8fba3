// An item: a light value naming its template and carrying an amount; a default item is an empty
// slot. What an item is (category, stack size, bonuses...) is read through its template in the
// running game's catalogue.
//
// Reading a property of an item whose template is not in the catalogue is the caller's mistake
// (ask TemplateExists first); it logs an error naming the item and answers the property's
// empty value, rather than stopping the game.
#pragma once

#include <cstdint>
#include <string>

struct ItemTemplate;

struct Item {
    std::string name;  // the template's name; empty in a default item
    bool valid = false;
    std::int32_t amount = 0;

    Item() = default;
    Item(const ItemTemplate& itemTemplate, std::int32_t amount);

    // False for a default item without looking at (or building) the catalogue.
    bool TemplateExists() const;
    // The catalogue's template, or null (with a logged error) when it has none of this name.
    const ItemTemplate* Template() const;

    std::string category() const;
    std::int32_t maxStack() const;
    bool destroyable() const;
    std::string image() const;
    bool usageDestroy() const;
    std::int32_t usageHealth() const;
    std::int32_t equipHealthBonus() const;
    std::int32_t equipDamageBonus() const;
    std::int32_t equipDefenseBonus() const;
    std::string model() const;
    std::string spawnOnUse() const;

    // The template's tooltip pattern with its placeholders filled in, each replaced everywhere
    // and in this order, so that text put in by one step is searched by the later ones:
    // {NAME}, {CATEGORY}, {EQUIPDAMAGEBONUS}, {EQUIPDEFENSEBONUS}, {EQUIPHEALTHBONUS},
    // {USAGEHEALTH}, {DESTROYABLE} ("Yes" or "No"), {AMOUNT}.
    std::string Tooltip() const;
};

// Fills a tooltip pattern for `item` made from `itemTemplate` (Item::Tooltip without the lookup).
std::string FillTooltip(const ItemTemplate& itemTemplate, const Item& item);
