/*
 * Publishes the container's auto-size flag, document class and document file, and gives a new
 * container its starting bounds of 121 by 121.
 */
#include "OleCtnrs.h"

namespace lanx {

LANX_REGISTER(TOleContainer, TCustomControl, b) {
    b.Property("AutoSize", &TOleContainer::AutoSize, &TOleContainer::SetAutoSize);
    b.Property("ObjClass", &TOleContainer::ObjClass, &TOleContainer::SetObjClass);
    b.Property("ObjDoc", &TOleContainer::ObjDoc, &TOleContainer::SetObjDoc);
}

TOleContainer::TOleContainer(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 121, 121); }

}  // namespace lanx
