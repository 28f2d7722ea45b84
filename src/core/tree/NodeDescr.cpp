#include "core/tree/NodeDescr.h"

TNodeDescr::~TNodeDescr() {
    Element.reset();
    Prototype.reset();
}
