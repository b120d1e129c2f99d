// Runs a document script (JavaScript) with duktape, offering it the host's scripting
// objects that the suite's document scripts use, under the names the host's scripting
// interface gives them: app (activeDocument, documents, displayDialogs, preferences),
// Document (name, path, fullName, mode, bitsPerChannel, width, height, layers, artLayers,
// layerSets, activeLayer, backgroundLayer, selection, close), ArtLayer and LayerSet (name,
// visible, kind, isBackgroundLayer, allLocked, pixelsLocked, positionLocked,
// transparentPixelsLocked, layers), Selection (bounds, deselect, selectAll), File and
// Folder for text files in the support folder, $.writeln, alert, and the enumerations
// LayerKind, DocumentMode, BitsPerChannelType, SaveOptions, DialogModes and Units.
#pragma once

#include <string>

namespace orv::Host {

class Workspace;

class ScriptRunner {
public:
    // Empty when the script ran to its end; else why it did not (it did not compile, or
    // threw), with the script's file name and line.
    static std::string Run(Workspace& workspace, const std::string& path);
};

} // namespace orv::Host
