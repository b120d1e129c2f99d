// The host's side of one filter run: record set-up, selector sequence, tile serving
// and the commit of the result into the selected area.
#include "FilterSession.h"

#include "Host/HostObjects.h"
#include "HostCommon/FilterRects.h"
#include "HostSDK/HostErrors.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

namespace orv::Host {

namespace {

int16_t ImageModeOf(const Document& document)
{
    const bool deep = document.Depth() == 16;
    switch (document.Mode()) {
    case ColorMode::Grayscale:
        return deep ? imageModeGray16 : imageModeGrayScale;
    case ColorMode::RGB:
        return deep ? imageModeRGB48 : imageModeRGBColor;
    case ColorMode::CMYK:
        return deep ? imageModeCMYK64 : imageModeCMYKColor;
    case ColorMode::Lab:
        return deep ? imageModeLab48 : imageModeLabColor;
    }
    throw std::invalid_argument("unknown colour mode");
}

int16_t ChannelTypeOf(ColorMode mode, size_t channel)
{
    switch (mode) {
    case ColorMode::Grayscale:
        return 0;
    case ColorMode::RGB:
        return static_cast<int16_t>(channelTypeRed + channel);
    case ColorMode::CMYK:
        return static_cast<int16_t>(channelTypeCyan + channel);
    case ColorMode::Lab:
        return 0;
    }
    throw std::invalid_argument("unknown colour mode");
}

int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::min<int32_t>(value, INT16_MAX));
}

HostRect16 Narrow(const HostRect32& rect)
{
    return {Clamp16(rect.top), Clamp16(rect.left), Clamp16(rect.bottom), Clamp16(rect.right)};
}

bool SameArea(const TileArea& a, const TileArea& b)
{
    return a.rect == b.rect && a.loPlane == b.loPlane && a.hiPlane == b.hiPlane;
}

bool IsEmpty(const HostRect32& rect)
{
    return rect.top >= rect.bottom || rect.left >= rect.right;
}

HostRect32 Intersection(const HostRect32& a, const HostRect32& b)
{
    return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

} // namespace

FilterSession* FilterSession::_current = nullptr;

FilterSession::FilterSession(FilterModule& module, Document& document, const Descriptor& parameters,
                             const FilterRunOptions& options, FilterRunBuffers& buffers)
    : _module(module), _document(document), _options(options), _transfer(TileTransfer::ForDepth(document.Depth())),
      _area(FilterArea(document)), _output(buffers.output), _inBuffer(buffers.in), _outBuffer(buffers.out)
{
    Layer& layer = _document.LayerAt(_document.TargetLayer());
    if (layer.planes.size() != _document.Channels().size())
        throw std::invalid_argument("the target layer has no pixels to filter");
    for (size_t channel = 0; channel < _document.Channels().size(); ++channel) {
        if (_document.Channels()[channel].targeted) {
            _channels.push_back(channel);
            _layerPlanes.push_back(&layer.planes[channel]);
        }
    }
    PrepareOutput();
    SetUpRecord(parameters);
}

void FilterSession::PrepareOutput()
{
    // A plane that a copy shares would be copied when first written.
    if (_options.writeInPlace &&
        std::none_of(_layerPlanes.begin(), _layerPlanes.end(), [](const PixelPlane* plane) { return plane->IsShared(); })) {
        _outputPlanes = _layerPlanes;
        // Nothing but the run reads the layer's planes: tiles go back and come in beside
        // the filter's work.
        _worker = std::make_unique<SerialWorker>();
        return;
    }
    _output.resize(_channels.size(), PixelPlane(0, 0, _document.Depth(), 0));
    for (PixelPlane& plane : _output) {
        // Every sample that lands in the layer is written first: new planes need no fill
        // worth the name, and planes that fit keep what they hold. A plane that is shared
        // (a layer's old plane that a history state keeps) would be copied when first
        // written: a new one takes its place.
        if (plane.IsShared() || plane.Width() != _document.Width() || plane.Height() != _document.Height() ||
            plane.Depth() != _document.Depth())
            plane = PixelPlane(_document.Width(), _document.Height(), _document.Depth(), 0);
        _outputPlanes.push_back(&plane);
    }
}

FilterSession::~FilterSession()
{
    GetHandleProcs()->disposeProc(_descriptorParameters.descriptor);
}

void FilterSession::SetUpRecord(const Descriptor& parameters)
{
    const Document& document = _document;
    for (size_t channel = 0; channel < document.Channels().size(); ++channel) {
        const Channel& state = document.Channels()[channel];
        _channelList.push_back({nullptr, ChannelTypeOf(document.Mode(), channel), state.enabled, state.targeted});
    }
    for (size_t i = 0; i + 1 < _channelList.size(); ++i)
        _channelList[i].next = &_channelList[i + 1];
    _documentInfo.targetCompositeChannels = _channelList.empty() ? nullptr : _channelList.data();

    _bigDocument.filterRect32 = _area;
    _descriptorParameters.playInfo = 2;
    _descriptorParameters.descriptor = NewDescriptorHandle(parameters);

    _record.basicSuite = GetBasicSuite();
    _record.handleProcs = GetHandleProcs();
    _record.maxSpace = _options.maxSpace;
    _record.imageMode = ImageModeOf(document);
    _record.planes = static_cast<int16_t>(_channels.size());
    _record.depth = static_cast<int16_t>(document.Depth());
    _record.documentInfo = &_documentInfo;
    _record.filterRect = Narrow(_area);
    _record.inputRate = 0x10000;
    _record.maskRate = 0x10000;
    _record.outTileWidth = _options.tileSize;
    _record.outTileHeight = _options.tileSize;
    _record.advanceState = AdvanceStateCallback;
    _record.abortProc = TestAbortCallback;
    _record.progressProc = ProgressCallback;
    _record.descriptorParameters = &_descriptorParameters;
    _record.errorString = &_errorString;
    _record.bigDocumentData = &_bigDocument;
}

FilterRunReport FilterSession::Run()
{
    FilterSession* const previous = _current;
    _current = this;
    struct Restore {
        FilterSession* previous;
        ~Restore() { _current = previous; }
    } restore{previous};

    if (Call(filterSelectorPrepare)) {
        _report.maxSpace = _record.maxSpace;
        _report.bufferSpace = _record.bufferSpace;
        if (Call(filterSelectorStart))
            ContinueUntilDone();
        if (_worker)
            _worker->Wait();
        if (_report.result == noErr && Call(filterSelectorFinish))
            _report.reply = ReadDescriptorHandle(_descriptorParameters.descriptor);
    }
    if (_report.result == errReportString)
        _report.errorText.assign(reinterpret_cast<const char*>(_errorString + 1), _errorString[0]);
    if (_report.result == noErr)
        Commit();
    return std::move(_report);
}

void FilterSession::ContinueUntilDone()
{
    for (;;) {
        if (const HostError error = ServeRequests()) {
            _report.result = error;
            return;
        }
        if (!HasRequests() || !Call(filterSelectorContinue))
            return;
    }
}

bool FilterSession::Call(int16_t selector)
{
    _report.selectors.push_back(selector);
    _report.result = _module.Call(selector, &_record);
    return _report.result == noErr;
}

HostError FilterSession::Request(const HostRect32& rect, int16_t loPlane, int16_t hiPlane,
                                 std::optional<TileArea>& area) const
{
    area.reset();
    if (IsEmpty(rect))
        return noErr;
    const bool inside = rect.top >= 0 && rect.left >= 0 && rect.bottom <= _document.Height() &&
                        rect.right <= _document.Width();
    const bool planesExist = loPlane >= 0 && loPlane <= hiPlane && hiPlane < _record.planes;
    if (!inside || !planesExist)
        return errHostBadRequest;
    area = TileArea{rect, loPlane, hiPlane};
    return noErr;
}

HostError FilterSession::ServeRequests()
{
    // What the serial worker was given (the previous tile's write-back, the tile guessed to
    // come now) is done before any pixel is read or written here.
    if (_worker)
        _worker->Wait();
    const std::optional<TileArea> previous = std::exchange(_pendingOut, std::nullopt);
    _record.inData = nullptr;
    _record.outData = nullptr;
    _record.inRowBytes = 0;
    _record.outRowBytes = 0;

    std::optional<TileArea> in, out;
    HostError error = Request(GetInRect(&_record), _record.inLoPlane, _record.inHiPlane, in);
    if (!error)
        error = Request(GetOutRect(&_record), _record.outLoPlane, _record.outHiPlane, out);
    // The output starts as the pixels there, so that what the filter leaves stays. The usual
    // request asks for the same area in and out: each row goes into both buffers while it
    // is at hand.
    const bool same = !error && in && out && SameArea(*in, *out);
    // The guessed tile was read before the previous one was written back, which lands
    // elsewhere: the guess lies right of it or below it.
    const bool guessed = same && _guess && SameArea(*_guess, *in);
    _guess.reset();
    if (guessed) {
        std::swap(_inBuffer, _spareIn);
        std::swap(_outBuffer, _spareOut);
    }
    // Beside the filter's work on the guessed tile; otherwise now, before a tile is read.
    if (previous)
        WriteBack(*previous, guessed ? _spareOut : _outBuffer, guessed);
    if (error)
        return error;
    if (in) {
        if (!guessed) {
            _inBuffer.resize(in->SampleCount() * _transfer.BytesPerSample());
            if (same)
                _outBuffer.resize(_inBuffer.size());
            ReadCurrent(*in, _inBuffer.data(), same ? _outBuffer.data() : nullptr);
        }
        _record.inData = _inBuffer.data();
        _record.inRowBytes = static_cast<int32_t>(static_cast<size_t>(in->Width() * in->Planes()) * _transfer.BytesPerSample());
    }
    if (out) {
        if (!same) {
            _outBuffer.resize(out->SampleCount() * _transfer.BytesPerSample());
            ReadCurrent(*out, _outBuffer.data(), nullptr);
        }
        _record.outData = _outBuffer.data();
        _record.outRowBytes = static_cast<int32_t>(static_cast<size_t>(out->Width() * out->Planes()) * _transfer.BytesPerSample());
        _pendingOut = out;
    }
    if (_worker && same)
        ReadNextLater(*in);
    return noErr;
}

void FilterSession::WriteBack(const TileArea& out, const std::vector<unsigned char>& buffer, bool onWorker)
{
    // What the filter wrote outside the selected area does not count.
    const HostRect32 kept = Intersection(out.rect, _area);
    if (IsEmpty(kept))
        return;
    // The written area holds every plane: the planes that this tile leaves out come first
    // as the run has them (in place, they are there).
    if (out.Planes() < _record.planes && !InPlace()) {
        const TileArea all{kept, 0, _record.planes - 1};
        std::vector<unsigned char> current(all.SampleCount() * _transfer.BytesPerSample());
        ReadCurrent(all, current.data(), nullptr);
        _transfer.Write(current.data(), all, kept, _outputPlanes);
    }
    if (onWorker)
        _worker->Post([this, out, kept, &buffer] { _transfer.Write(buffer.data(), out, kept, _outputPlanes); });
    else
        _transfer.Write(buffer.data(), out, kept, _outputPlanes);
    // In place, the layer itself holds what was written.
    if (!InPlace())
        _written.Add(kept);
}

void FilterSession::ReadNextLater(const TileArea& tile)
{
    // The filter's own order: left to right across the area, then the next row of tiles.
    HostRect32 next = tile.rect;
    if (tile.rect.right < _area.right) {
        next.left = tile.rect.right;
    } else {
        next.top = tile.rect.bottom;
        next.bottom = std::min(_area.bottom, next.top + _record.outTileHeight);
        next.left = _area.left;
    }
    next.right = std::min(_area.right, next.left + _record.outTileWidth);
    if (IsEmpty(next))
        return;
    _guess = TileArea{next, tile.loPlane, tile.hiPlane};
    _worker->Post([this, area = *_guess] {
        _spareIn.resize(area.SampleCount() * _transfer.BytesPerSample());
        _spareOut.resize(_spareIn.size());
        ReadCurrent(area, _spareIn.data(), _spareOut.data());
    });
}

void FilterSession::ReadCurrent(const TileArea& area, void* buffer, void* copy) const
{
    _transfer.Read(_layerPlanes, area, area.rect, buffer, copy);
    if (InPlace())
        return;
    for (const HostRect32& written : _written.Rects()) {
        const HostRect32 overlap = Intersection(written, area.rect);
        if (!IsEmpty(overlap))
            _transfer.Read(_outputPlanes, area, overlap, buffer, copy);
    }
}

bool FilterSession::HasRequests() const
{
    return !IsEmpty(GetInRect(&_record)) || !IsEmpty(GetOutRect(&_record)) ||
           (_record.haveMask && !IsEmpty(GetMaskRect(&_record)));
}

void FilterSession::Commit()
{
    if (InPlace())
        return;
    const HostRect32 whole{0, 0, _document.Height(), _document.Width()};
    if (_written.Covers(whole)) {
        Layer& layer = _document.LayerAt(_document.TargetLayer());
        for (size_t i = 0; i < _channels.size(); ++i)
            std::swap(layer.planes[_channels[i]], _output[i]);
        return;
    }
    // The layer's planes become their own here, copied from what a history state shares.
    for (const HostRect32& rect : _written.Rects())
        _transfer.Copy(_outputPlanes, rect, _layerPlanes);
}

HostError FilterSession::AdvanceStateCallback()
{
    FilterSession* session = _current;
    if (!session)
        return errHostBadRequest;
    ++session->_advanceStateCalls;
    const auto& fault = session->_options.failAdvanceState;
    if (fault && fault->call == session->_advanceStateCalls)
        return fault->error;
    // Nothing may be thrown into the filter's frames.
    try {
        if (const HostError error = session->ServeRequests())
            return error;
        const FilterRecord& record = session->_record;
        session->_report.tiles.push_back({GetInRect(&record), GetOutRect(&record), record.inLoPlane,
                                          record.inHiPlane, record.outLoPlane, record.outHiPlane});
    } catch (const std::bad_alloc&) {
        return errHostOutOfMemory;
    }
    ++session->_tilesServed;
    return noErr;
}

HostBoolean FilterSession::TestAbortCallback()
{
    FilterSession* session = _current;
    if (!session)
        return 0;
    ++session->_report.abortQueries;
    const auto& cancelAfter = session->_options.cancelAfterTiles;
    return cancelAfter && session->_tilesServed >= *cancelAfter;
}

void FilterSession::ProgressCallback(int32_t done, int32_t total)
{
    FilterSession* session = _current;
    if (!session)
        return;
    // Nothing may be thrown into the filter's frames; a lost report only loses a bar step.
    try {
        session->_report.progress.push_back({done, total});
        if (session->_options.onProgress)
            session->_options.onProgress(done, total);
    } catch (...) {
    }
}

} // namespace orv::Host
