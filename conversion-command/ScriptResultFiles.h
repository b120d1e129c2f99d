// The rules by which the command reads the document scripts' result files: which texts
// are a true flag, how a line is cut into fields, and what each file's lines give. A line
// that does not fit its file's format is skipped and adds nothing.
#pragma once

#include "Locks.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ScriptResultFiles {

// True only for exactly "true" or "1".
bool IsScriptFlag(const QString& text);

// "SmartLayers.txt": lines "number,flag"; the layer indices whose flag is true. The
// scripts count layers from 0 at the bottom, so without a background layer the index is
// one more than the number; a number that is none counts as 0.
std::vector<int32_t> SmartFilterLayers(const QStringList& lines, bool hasBackground);

// "LockedLayers.txt": lines "unread,all,composite,position,transparency", one per layer
// from the bottom; the lock records in that order. Without a background layer the table
// starts with a fully locked placeholder for index 0, so that a record's position is its
// layer index.
std::vector<Locks> LayerLocks(const QStringList& lines, bool hasBackground);

// "IsSelection.txt": whether the first line is a true flag.
bool HasSelection(const QStringList& lines);

// "DocumentPath.txt": the first line; empty without one.
QString DocumentPath(const QStringList& lines);

} // namespace ScriptResultFiles
