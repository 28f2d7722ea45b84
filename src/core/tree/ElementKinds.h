#pragma once

// Registers every element kind the program knows with the node-type registry. Core is a static
// library, so each kind's registration is an explicit call made from here (the program's main and
// the tests call this once at start).
void RegisterAllElementKinds();
