// The convert tests' program runs, documents and colour reference.
#include "OrvHostConvertTesting.h"

#include "ReferencePlanes.h"
#include "SpreadSamples.h"
#include "SampleProfiles.h"
#include "TestPaths.h"

#include "Host/LayeredDocument.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace orv::test {

using Host::ColorMode;
using Host::Document;
using Host::Layer;
using Host::LayerKind;
using Host::PixelPlane;
using Host::ReadLayeredDocument;
using Host::TiffReadLimits;

// Gives the convert tests their child runs, sample documents, expected results and network peers.
// A run either goes through RunProgram or gets a pseudo-terminal, whose raw output TerminalLines
// replays into the lines left on screen. The document helpers build layers and have a reference
// transform compute the planes that a conversion must match. The socket helpers stay on the
// loopback address: BoundSocket lets the system choose a port, which SilentPort keeps listening on
// and FreePort gives back, while VncKeyboard has to finish its greeting before Press can send a
// key.
ProgramResult OrvHostConvert::Convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{"convert"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return orv::test::RunProgram(orv::test::ProgramPath("orv-host"), line);
}

ProgramResult OrvHostConvert::ConvertOnTerminal(const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{"convert"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return RunOnTerminal(orv::test::ProgramPath("orv-host"), line);
}

ProgramResult RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{program};
    line.insert(line.end(), arguments.begin(), arguments.end());
    // execv wants writable char pointers, so they point into the local copies in line. They are
    // taken only once line is complete, because a growing vector moves its strings and would leave
    // the pointers dangling.
    std::vector<char*> argv;
    for (std::string& argument : line)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // The child gets the terminal's other side as standard input, output and error, while terminal
    // is the side this process reads. argv is built before the fork, so the child has nothing to
    // allocate.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    if (child == 0) {
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the
        // child copied from the test process, and 127 is the shell's code for a command that was
        // not found.
        _exit(127);
    }
    ProgramResult result;
    char buffer[4096];
    // The terminal's side reads until the program's side is closed (EIO).
    for (;;) {
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count > 0)
            result.output.append(buffer, static_cast<size_t>(count));
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    close(terminal);
    int status = 0;
    // The wait comes after the output is drained: a child that fills the terminal's buffer blocks
    // in its write, and waiting for it first would then hang both sides.
    waitpid(child, &status, 0);
    // Exactly one of the two tells how the run ended: a normal exit gives its code and signal 0, a
    // death by signal gives exit code -1 and the signal's number.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

void OrvHostConvert::WriteLayered(const Document& document, const std::string& manifest) const
{
    Host::WriteLayeredDocument(document, Path(manifest));
}

Document OrvHostConvert::ReadLayered(const std::string& manifest) const
{
    return ReadLayeredDocument(Path(manifest), TiffReadLimits()).document;
}

std::vector<std::string> OrvHostConvert::Names(const std::string& subfolder) const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / subfolder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to compare equal with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TerminalLines(const std::string& output)
{
    // Starts with one open line at column 0. For "abc\rX\033[K" the X replaces the a, giving "Xbc"
    // with column 1, and the erase then cuts from column 1 and leaves "X".
    std::vector<std::string> lines(1);
    size_t column = 0;
    for (size_t i = 0; i < output.size(); ++i) {
        // Fetched anew for each character, since emplace_back below may move the strings and leave
        // an older reference dangling.
        std::string& current = lines.back();
        const char c = output[i];
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (c == '\033' && output.compare(i, 3, "\033[K") == 0) {
            current.erase(std::min(column, current.size()));
            // The sequence is three characters long: two are skipped here and the loop's own step
            // takes the third.
            i += 2;
        } else {
            // Any other byte takes one column, including those of other escape sequences and each
            // byte of a multi-byte UTF-8 character.
            if (column < current.size())
                current[column] = c;
            else
                current.append(column - current.size(), ' ').push_back(c);
            ++column;
        }
    }
    // A final newline opens a line that holds nothing, and only that one is dropped: "a\n\n" gives
    // "a" and one blank line, and no output gives no lines.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

namespace {

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A socket bound to a loopback port that the system chooses; its port through the last argument.
int BoundSocket(uint16_t& port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    // The socket was bound to port 0, so only getsockname can tell which port the system picked.
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    port = ntohs(address.sin_port);
    return socket;
}

// Loops because recv may hand over fewer bytes than asked for. A closed connection (0) and an
// error both give false, and a size of 0 succeeds without touching the socket.
bool ReadExactly(int socket, void* bytes, size_t size)
{
    auto* at = static_cast<char*>(bytes);
    while (size > 0) {
        const ssize_t count = recv(socket, at, size, 0);
        if (count <= 0)
            return false;
        at += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool WriteAll(int socket, const void* bytes, size_t size)
{
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole test process. A partial send counts as failure, and the messages sent
    // here are at most 12 bytes.
    return send(socket, bytes, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

} // namespace

SilentPort::SilentPort()
{
    _socket = BoundSocket(_port);
    if (listen(_socket, 16) != 0)
        throw std::runtime_error("cannot listen on a loopback port");
}

SilentPort::~SilentPort()
{
    close(_socket);
}

uint16_t FreePort()
{
    uint16_t port = 0;
    // The socket is bound but never listens, so no connection lingers on the port. Nothing
    // reserves the port after the return, so a caller should put it to use soon.
    close(BoundSocket(port));
    return port;
}

VncKeyboard::VncKeyboard(uint16_t port)
{
    const sockaddr_in address = Loopback(port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // Each attempt takes a new socket, as the state of one whose connect failed is
        // unspecified. The deadline is looked at only after a failure, so at least one attempt is
        // made.
        _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        close(_socket);
        // Connected, Press and the destructor all take -1 as no connection, so the closed
        // descriptor must not stay here.
        _socket = -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no VNC server came up on port " << port;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // RFB 3.3, as Qt's server speaks it: its version, ours, its security type (1: none),
    // our initialisation (a shared desktop), its initialisation (size, pixel format, name).
    char version[12];
    uint8_t security[4];
    uint8_t init[24];
    const uint8_t shared = 1;
    // The && chain keeps the protocol's order and stops at the first step that fails. The version
    // sent back is the server's own 12 bytes, already checked to be the one spoken here.
    const bool greeted = ReadExactly(_socket, version, sizeof version) &&
                         std::string(version, sizeof version) == "RFB 003.003\n" &&
                         WriteAll(_socket, version, sizeof version) && ReadExactly(_socket, security, sizeof security) &&
                         security[3] == 1 && WriteAll(_socket, &shared, 1) && ReadExactly(_socket, init, sizeof init);
    // The name's length is the last four bytes, most significant first: 0, 0, 1, 2 gives 258. The
    // casts keep the shift by 24 out of signed arithmetic.
    const uint32_t nameLength = uint32_t{init[20]} << 24 | uint32_t{init[21]} << 16 | uint32_t{init[22]} << 8 | init[23];
    std::string name(nameLength, '\0');
    if (!greeted || !ReadExactly(_socket, name.data(), name.size())) {
        ADD_FAILURE() << "the VNC server on port " << port << " did not greet as RFB 3.3 does";
        close(_socket);
        _socket = -1;
    }
}

VncKeyboard::~VncKeyboard()
{
    if (_socket >= 0)
        close(_socket);
}

bool VncKeyboard::Press(uint32_t keysym)
{
    // A key event: message type 4, down or up, two bytes of padding, the keysym.
    for (const uint8_t down : {1, 0}) {
        // The keysym goes most significant byte first: kEscape sends 4, 1, 0, 0, 0, 0, 0xff, 0x1b
        // and then the same with 0 for down, so that no key stays held.
        const uint8_t event[8] = {4, down, 0, 0, static_cast<uint8_t>(keysym >> 24), static_cast<uint8_t>(keysym >> 16),
                                  static_cast<uint8_t>(keysym >> 8), static_cast<uint8_t>(keysym)};
        if (_socket < 0 || !WriteAll(_socket, event, sizeof event))
            return false;
    }
    return true;
}

std::string SampleProfile(const std::string& name)
{
    return orv::test::SourcePath("samples/profiles/" + name);
}

Document LayersDocument(ColorMode mode, int depth)
{
    Document document(mode, depth, 24, 16, 0);
    orv::test::FillSpread(document, 0);
    // AddLayer's result is passed on as the index of the layer to fill, and the order of the names
    // fixes the indices 1 to 4 used below.
    for (const char* name : {"Visible", "Hidden", "Locked", "Moved"})
        orv::test::FillSpread(document, document.AddLayer(name, 0));
    document.LayerAt(2).visible = false;
    document.LayerAt(3).locks.all = true;
    document.LayerAt(4).locks.position = true;
    document.AddLayer("Curves", LayerKind::Adjustment);
    // Comes after the last AddLayer, so the selection is empty whatever adding layers did to it.
    document.SelectLayers({});
    document.Profile() = orv::test::SampleIccProfile(mode);
    return document;
}

std::vector<PixelPlane> ReferenceConversion(const std::string& profile, const Layer& layer, ColorMode from,
                                            ColorMode to)
{
    // The depth is taken from the first plane, so the layer must have planes. Both sides of the
    // transform use that depth; only the colour space differs.
    const int depth = layer.planes.front().Depth();
    const orv::test::ReferenceTransform transform(SampleProfile(profile),
                                                  orv::test::HostSampleFormat(from == ColorMode::CMYK, depth),
                                                  orv::test::HostSampleFormat(to == ColorMode::CMYK, depth));
    return orv::test::ReferencePlanes(transform, layer.planes, to == ColorMode::CMYK ? 4 : 3);
}

void ExpectSameFlags(const Document& actual, const Document& expected)
{
    ASSERT_EQ(actual.HasBackground(), expected.HasBackground());
    // Checked before the loop, which uses expected's indices to reach into actual. A failed ASSERT
    // returns from this function only, so the caller goes on.
    ASSERT_EQ(actual.LayerCount(), expected.LayerCount());
    for (int index = expected.FirstIndex(); index <= expected.LayerCount(); ++index) {
        const Layer& a = actual.LayerAt(index);
        const Layer& e = expected.LayerAt(index);
        SCOPED_TRACE("layer " + std::to_string(index) + " \"" + e.name + "\"");
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.isBackground, e.isBackground);
        EXPECT_EQ(a.visible, e.visible);
        EXPECT_TRUE(a.locks == e.locks);
        EXPECT_EQ(a.hasSmartFilters, e.hasSmartFilters);
    }
    EXPECT_EQ(actual.SelectedLayers(), expected.SelectedLayers());
    EXPECT_TRUE(actual.Marquee() == expected.Marquee());
}

std::string LayeredSample()
{
    return orv::test::SourcePath("samples/layers/ORV_Sample_Layers.json");
}

void ExpectConvertedLayeredSample(const Document& converted)
{
    const Document sample = ReadLayeredDocument(LayeredSample(), TiffReadLimits()).document;
    ExpectSameFlags(converted, sample);
    ASSERT_EQ(converted.Mode(), ColorMode::CMYK);
    for (int index = sample.FirstIndex(); index <= sample.LayerCount(); ++index) {
        const Layer& layer = sample.LayerAt(index);
        // Only pixel layers have converted samples to compare; the others are covered by
        // ExpectSameFlags above.
        if (layer.kind != LayerKind::Pixels)
            continue;
        SCOPED_TRACE(layer.name);
        EXPECT_EQ(orv::test::PlaneDifference(converted.LayerAt(index).planes,
                                             ReferenceConversion("RGB2CMYK.vz4x", layer, ColorMode::RGB, ColorMode::CMYK)),
                  "");
    }
    EXPECT_TRUE(converted.Profile() == orv::test::SampleIccProfile(ColorMode::CMYK));
}

Host::Document IncompressibleImage()
{
    Host::Document image(Host::ColorMode::CMYK, 16, 1024, 600, 0);
    // A fixed seed gives the same image on every run. Unsigned overflow wraps the state at 32
    // bits, and the shift keeps the top 15, the low bits of such a generator being the least
    // random: the first state is 1015568748 and the first sample 7748. The state runs on from
    // plane to plane, so no plane repeats another.
    uint32_t state = 1;
    for (Host::PixelPlane& plane : image.LayerAt(0).planes)
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                plane.SetSample(x, y, static_cast<uint16_t>((state = state * 1664525u + 1013904223u) >> 17));
    image.Profile() = SampleIccProfile(Host::ColorMode::CMYK);
    return image;
}

} // namespace orv::test
