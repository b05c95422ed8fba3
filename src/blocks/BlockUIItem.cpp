/*
 * Ties a menu button to a catalogue entry: SetBlock wakes the icon camera, has the entry supply
 * its picture, makes that image the toggle's target graphic and switches the camera off again.
 */
#include "blocks/BlockUIItem.h"

#include "blocks/BlockObj.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"

namespace ew {

void BlockUIItem::SetBlock(BlockObj* blockObj) {
    GameObject* camObject = renderCam ? renderCam->gameObject() : nullptr;
    if (camObject) camObject->SetActive(true);
    ui::RawImage* image = Button ? Button->gameObject()->GetComponentInChildren<ui::RawImage>(true) : nullptr;
    if (blockObj && image) {
        ui::RawImage* shown = blockObj->CreateMenuIcon(renderCam, image);
        Button->SetTargetGraphic(shown);
    }
    // Stored even without an image; a null entry is remembered too, but leaves the old picture in
    // place.
    CurrentBlock = blockObj;
    if (camObject) camObject->SetActive(false);
}

}  // namespace ew
