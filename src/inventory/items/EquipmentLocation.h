// A place on a character where an item can be equipped; it takes items of one category.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class EquipmentLocation : public ew::Component {
public:
    std::string acceptedCategory;  // matched against ItemTemplate::category
};
