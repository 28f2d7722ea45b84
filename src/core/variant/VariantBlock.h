#pragma once
#include <filesystem>
#include <string>

#include "core/base/Text.h"
#include "core/tree/TreeElement.h"

// Reading and writing the VARIANT block. Every reader reads into VariantTemplate and builds the
// new variant as a copy of it.

// Reads one VARIANT block at load (after its BEGIN line) below the node on top of the reader's
// node stack: the key lines, the external data file and climate checks, the zones and the folder
// of the elements between zones.
void ReadVariantNode();
// Key lines 3 to 55 and the remark lines into VariantTemplate, which takes the name.
void ReadVariantKeywords(const std::string &name);
// The comment lines and the title line of an external data file into VariantTemplate. A file
// that is not read (missing, no regular file, too large) changes nothing; the answer says why.
kv::TextFileRefusal ReadExtFileHeader(const std::string &path);
// The rest of a pasted VARIANT block after its NAME and EXPND lines.
void ReadVariantBlock();

// Zones are read and written by the zone room. Until it installs its own, a zone block is kept as
// a generic element holding its text, and a new variant gets a minimal zone block.
using ZoneBlockReader = void (*)();
void SetZoneBlockReader(ZoneBlockReader reader);
void ReadZoneBlock();
using ZoneDefaultBlockWriter = void (*)(TTextList &list, int depth);
void SetZoneDefaultBlockWriter(ZoneDefaultBlockWriter writer);
void WriteZoneDefaultBlock(TTextList &list, int depth);

// The current date as the variant's DATE takes it: day, ". ", month, ". ", year, no leading zeros.
std::string VariantDateText();

// Registers the variant as the element kind of node type 7 (its reader callback and its default
// element), once.
void RegisterVariantKind();
// Gives the project loader the variant's hooks (its block reader, its default element, the
// readers' template kept over a failed load).
void RegisterVariantLoadHooks();
