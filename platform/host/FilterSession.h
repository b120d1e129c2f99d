// One run of a filter: the filter record and what hangs off it, the host callbacks, the
// tiles served from a working copy of the planes, and the report of the run.
#pragma once

#include "Host/FilterRunner.h"
#include "HostSDK/FilterRecord.h"
#include "TileTransfer.h"

#include <optional>
#include <vector>

namespace orv::Host {

// The working copy of the planes the filter works on and the tile buffers. A successful
// run swaps the working planes into the layer, so the layer's old planes become the next
// run's working memory: large planes are not faulted in afresh for every run.
struct FilterRunBuffers {
    std::vector<PixelPlane> working;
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
    // Empty for an empty rectangle; errHostBadRequest for one outside the image.
    HostError Request(const HostRect32& rect, int16_t loPlane, int16_t hiPlane, std::optional<TileArea>& area) const;
    bool HasRequests() const;
    void Commit();

    FilterModule& _module;
    Document& _document;
    const FilterRunOptions& _options;
    const TileTransfer _transfer;
    // The document channels handed to the filter as planes 0, 1, ...
    std::vector<size_t> _channels;
    std::vector<PixelPlane>& _working;

    FilterRecord _record{};
    BigDocumentData _bigDocument{};
    DocumentInfo _documentInfo{};
    std::vector<ChannelDescription> _channelList;
    DescriptorParameters _descriptorParameters{};
    HostStr255 _errorString{};

    std::vector<unsigned char>& _inBuffer;
    std::vector<unsigned char>& _outBuffer;
    std::optional<TileArea> _pendingOut;

    int _advanceStateCalls = 0;
    int _tilesServed = 0;
    FilterRunReport _report;
};

} // namespace orv::Host
