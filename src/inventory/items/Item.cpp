// Items: the lookup of their template and the tooltip.
#include "inventory/items/Item.h"

#include "engine/core/Log.h"
#include "inventory/items/ItemCatalogue.h"
#include "inventory/items/ItemTemplate.h"

namespace {

// Replaces every `placeholder` in `text`; the inserted text is not searched again by this call.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    // The search resumes after the inserted value, so an item whose name is itself "{NAME}" is
    // filled in once instead of being replaced for ever.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// Shared body of the property getters below: a pointer to member picks the field, and a missing
// template gives Value{}, which is 0, false or an empty string. Every read repeats the catalogue
// lookup, and a failed one logs its error again.
template <class Value>
Value Read(const Item& item, Value ItemTemplate::*field) {
    const ItemTemplate* found = item.Template();
    return found ? found->*field : Value{};
}

}  // namespace

// The template's assetName becomes the item's lookup key, so it must be the name the catalogue
// files the template under. The amount is stored as given, without comparing it with maxStack.
Item::Item(const ItemTemplate& itemTemplate, std::int32_t amount)
    : name(itemTemplate.assetName), valid(true), amount(amount) {}

bool Item::TemplateExists() const {
    if (name.empty())
        return false;
    // A miss here is silent, unlike in Template(), which makes this the way to ask without filling
    // the log.
    return ItemCatalogue::Current().FindTemplate(name) != nullptr;
}

const ItemTemplate* Item::Template() const {
    // An empty name skips the lookup and so never builds the catalogue, yet it still ends in the
    // error below.
    const ItemTemplate* found = name.empty() ? nullptr : ItemCatalogue::Current().FindTemplate(name);
    if (!found)
        ew::Log::Error("Item \"" + name + "\" has no template in the item catalogue");
    return found;
}

std::string Item::category() const {
    return Read(*this, &ItemTemplate::category);
}
std::int32_t Item::maxStack() const {
    return Read(*this, &ItemTemplate::maxStack);
}
bool Item::destroyable() const {
    return Read(*this, &ItemTemplate::destroyable);
}
std::string Item::image() const {
    return Read(*this, &ItemTemplate::image);
}
bool Item::usageDestroy() const {
    return Read(*this, &ItemTemplate::usageDestroy);
}
std::int32_t Item::usageHealth() const {
    return Read(*this, &ItemTemplate::usageHealth);
}
std::int32_t Item::equipHealthBonus() const {
    return Read(*this, &ItemTemplate::equipHealthBonus);
}
std::int32_t Item::equipDamageBonus() const {
    return Read(*this, &ItemTemplate::equipDamageBonus);
}
std::int32_t Item::equipDefenseBonus() const {
    return Read(*this, &ItemTemplate::equipDefenseBonus);
}
std::string Item::model() const {
    return Read(*this, &ItemTemplate::model);
}
std::string Item::spawnOnUse() const {
    return Read(*this, &ItemTemplate::spawnOnUse);
}

std::string Item::Tooltip() const {
    const ItemTemplate* found = Template();
    return found ? FillTooltip(*found, *this) : std::string();
}

std::string FillTooltip(const ItemTemplate& itemTemplate, const Item& item) {
    std::string text = itemTemplate.toolTip;
    // The name comes from the item and the other texts but the amount from the template: "{NAME}
    // x{AMOUNT}" for 3 of "Apple" becomes "Apple x3".
    ReplaceAll(text, "{NAME}", item.name);
    ReplaceAll(text, "{CATEGORY}", itemTemplate.category);
    ReplaceAll(text, "{EQUIPDAMAGEBONUS}", std::to_string(itemTemplate.equipDamageBonus));
    ReplaceAll(text, "{EQUIPDEFENSEBONUS}", std::to_string(itemTemplate.equipDefenseBonus));
    ReplaceAll(text, "{EQUIPHEALTHBONUS}", std::to_string(itemTemplate.equipHealthBonus));
    ReplaceAll(text, "{USAGEHEALTH}", std::to_string(itemTemplate.usageHealth));
    ReplaceAll(text, "{DESTROYABLE}", itemTemplate.destroyable ? "Yes" : "No");
    ReplaceAll(text, "{AMOUNT}", std::to_string(item.amount));
    return text;
}
