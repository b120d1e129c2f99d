// What the tests of "orv-host convert" share: the program run in a process of its own (or
// on a terminal of its own), layered documents of layers that differ from pixel to pixel
// written and read as the host writes them, what Little CMS makes of a layer through a
// conversion profile, and the peers a run meets: a proxy that falls silent, a keyboard
// on its display.
#pragma once

#include "Host/Document.h"
#include "RunProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

class OrvHostConvert : public testing::Test {
protected:
    // "orv-host convert" with the arguments, in this process's environment: Qt offscreen,
    // temporary folders unless the arguments name them.
    static ProgramResult Convert(const std::vector<std::string>& arguments);
    // The same on a terminal of its own (a pseudo-terminal) for both standard output and
    // error, as a user at a terminal runs it: everything it wrote is the output.
    static ProgramResult ConvertOnTerminal(const std::vector<std::string>& arguments);

    std::string Path(const std::string& name) const { return folder.File(name); }
    void WriteLayered(const Host::Document& document, const std::string& manifest) const;
    Host::Document ReadLayered(const std::string& manifest) const;
    // The names in a folder of the test's folder (itself for ""), sorted.
    std::vector<std::string> Names(const std::string& subfolder) const;

    TemporaryFolder folder;
};

// The program run on a terminal of its own (a pseudo-terminal) for both standard output
// and error, in this process's environment: everything it wrote is the output.
ProgramResult RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments);

// The lines that a terminal shows after the output: a carriage return goes back to the
// line's start, "ESC [ K" erases the rest of the line, text overwrites what stood there.
std::vector<std::string> TerminalLines(const std::string& output);

// A loopback port that takes connections and never answers (nobody accepts them: the
// system completes them and keeps what they send), as a proxy that has gone silent.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    uint16_t Port() const { return _port; }

private:
    int _socket = -1;
    uint16_t _port = 0;
};

// A loopback port that nothing listens on now, for a server that a program is to start.
uint16_t FreePort();

// A keyboard on the display of Qt's VNC platform (QT_QPA_PLATFORM=vnc:port=N), as a user
// at a VNC viewer has it: keys go to the window that has the focus.
class VncKeyboard {
public:
    // Connects (waiting for the server to come up) and greets the server; fails the test
    // when that does not work out.
    explicit VncKeyboard(uint16_t port);
    ~VncKeyboard();
    VncKeyboard(const VncKeyboard&) = delete;
    VncKeyboard& operator=(const VncKeyboard&) = delete;

    bool Connected() const { return _socket >= 0; }

    static constexpr uint32_t kEscape = 0xff1b;
    // Presses and releases the key (an X keysym); false once the server has gone.
    bool Press(uint32_t keysym);

private:
    int _socket = -1;
};

// samples/profiles/<name>.
std::string SampleProfile(const std::string& name);

// Background 0 and the pixel layers Visible 1, Hidden 2 (hidden), Locked 3 (all locked),
// Moved 4 (position locked) and the adjustment layer Curves 5, every pixel layer of
// samples of its own; nothing selected; the mode's sample profile assigned.
Host::Document LayersDocument(Host::ColorMode mode, int depth);

// What the conversion profile makes of the layer's planes, in a document of the mode.
std::vector<Host::PixelPlane> ReferenceConversion(const std::string& profile, const Host::Layer& layer, Host::ColorMode from,
                                            Host::ColorMode to);

// The kinds and flags of every layer, and the selection, alike.
void ExpectSameFlags(const Host::Document& actual, const Host::Document& expected);

// The bundled layered sample, samples/layers/ORV_Sample_Layers.json.
std::string LayeredSample();

// A 16-bit CMYK image of 1024 x 600 pixels with the sample CMYK profile, whose samples no
// compression makes smaller: its file takes 4.9 MB whatever the output's form.
Host::Document IncompressibleImage();
// The layered sample converted with RGB2CMYK.vz4x: a CMYK document whose pixel layers are
// what Little CMS makes of the sample's, with the flags as they were and the press profile
// assigned.
void ExpectConvertedLayeredSample(const Host::Document& converted);

} // namespace orv::test
