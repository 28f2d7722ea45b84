#pragma once

// Registers every element kind the program knows with the node-type registry of the tree room.
// Core is a static library, so each kind's registration is an explicit call made from here (the
// program's main and the tests call this once at start); the project and the variant, which every
// load needs, also register themselves as the program starts.
void RegisterAllElementKinds();

// Back to the state before RegisterAllElementKinds: zone and opaque blocks are kept as generic
// elements holding their text. Tests of the tree, the loader and the shell that work on such
// generic blocks call it first, so that they do not depend on what ran before them.
void UnregisterAllElementKinds();
