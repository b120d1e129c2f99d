// One run of a filter: the filter record and what hangs off it, the host callbacks, the
// tiles served from the layer and written back into planes of their own, and the report
// of the run.
#pragma once

#include "Host/FilterRunner.h"
#include "HostSDK/FilterRecord.h"
#include "SerialWorker.h"
#include "TileTransfer.h"
#include "WrittenArea.h"

#include <memory>

#include <optional>
#include <vector>

namespace orv::Host {

// The planes that the filter's output goes into, and the tile buffers. Each tile is
// copied once into the filter's buffers and once back: the layer itself serves what the
// run has not written and stays untouched until the run succeeds (unless it writes in
// place), so a failed run needs no copy to undo. A run whose output covers the whole
// layer swaps these planes into it, and the layer's old planes become the next run's:
// large planes are neither copied nor faulted in afresh. Old planes that a history state
// (or any copy) still holds stay theirs: the next run takes new planes in their place.
struct FilterRunBuffers {
    std::vector<PixelPlane> output;
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
};

class FilterSession {
public:
    FilterSession(FilterModule& module, Document& document, const Descriptor& parameters,
                  const FilterRunOptions& options, FilterRunBuffers& buffers);
    // Disposes of the descriptor handle left in the record.
    ~FilterSession();
    FilterSession(const FilterSession&) = delete;
    FilterSession& operator=(const FilterSession&) = delete;

    FilterRunReport Run();

private:
    // The callbacks find the session of the running filter here: the host runs one filter
    // at a time, and its callbacks carry no context.
    static FilterSession* _current;
    static HostError AdvanceStateCallback();
    static HostBoolean TestAbortCallback();
    static void ProgressCallback(int32_t done, int32_t total);

    void SetUpRecord(const Descriptor& parameters);
    // False when the selector failed; its result is then the run's result.
    bool Call(int16_t selector);
    // Serves what the filter asks for and calls Continue until it asks for nothing more.
    void ContinueUntilDone();
    // Writes the previous output tile back and serves the requested rectangles.
    HostError ServeRequests();
    // The output tile from the buffer into the output planes, inside the selected area;
    // on the serial worker (in place only), or now.
    void WriteBack(const TileArea& out, const std::vector<unsigned char>& buffer, bool onWorker);
    // The tile that the filter commonly asks for after this one, read into the spare
    // buffers on the serial worker.
    void ReadNextLater(const TileArea& tile);
    // The area's pixels as the run has them: what it wrote so far, else the layer's; into
    // copy as well when it is not null.
    void ReadCurrent(const TileArea& area, void* buffer, void* copy) const;
    // Empty for an empty rectangle; errHostBadRequest for one outside the image.
    HostError Request(const HostRect32& rect, int16_t loPlane, int16_t hiPlane, std::optional<TileArea>& area) const;
    bool HasRequests() const;
    // The output planes: the layer's own where the run writes in place, else planes of
    // their own, reused when they fit, else made anew.
    void PrepareOutput();
    // The run writes into the layer's own planes; only such a run has the serial worker.
    bool InPlace() const { return _worker != nullptr; }
    void Commit();

    FilterModule& _module;
    Document& _document;
    const FilterRunOptions& _options;
    const TileTransfer _transfer;
    // The selected pixels: the filter rectangle, and where output lands.
    const HostRect32 _area;
    // The document channels handed to the filter as planes 0, 1, ...
    std::vector<size_t> _channels;
    // The target layer's planes of those channels, only read until the run commits (but
    // where it writes in place), and the output planes for them.
    PlaneSet _layerPlanes;
    PlaneSet _outputPlanes;
    std::vector<PixelPlane>& _output;
    WrittenArea _written;

    FilterRecord _record{};
    BigDocumentData _bigDocument{};
    DocumentInfo _documentInfo{};
    std::vector<ChannelDescription> _channelList;
    DescriptorParameters _descriptorParameters{};
    HostStr255 _errorString{};

    std::vector<unsigned char>& _inBuffer;
    std::vector<unsigned char>& _outBuffer;
    std::optional<TileArea> _pendingOut;
    // In place: the tile guessed to come next, read into the spare buffers.
    std::optional<TileArea> _guess;
    std::vector<unsigned char> _spareIn;
    std::vector<unsigned char> _spareOut;

    int _advanceStateCalls = 0;
    int _tilesServed = 0;
    FilterRunReport _report;
    // In place: the worker that reads the guessed tile and writes tiles back beside the
    // filter's work. Declared last, so that it ends first, with what it was given.
    std::unique_ptr<SerialWorker> _worker;
};

} // namespace orv::Host
