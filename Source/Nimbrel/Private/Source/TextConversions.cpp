// Text conversions through the system-tools UTF functions: a stack buffer for the usual
// short texts, one exactly sized heap buffer for longer ones.
#include "Nimbrel/TextConversions.h"

#include "InvalidData.h"

#include <Kestrow/UTF.h>

#include <vector>

namespace orv::Nimbrel {

namespace {

static_assert(sizeof(wchar_t) == 4, "wide text is UTF-32");
static_assert(InvalidTextResult == orv::Kestrow::UTF::InvalidText, "one result convention");

// Converts source with convert(source, target, capacity) into a string of Target units,
// first into a stack buffer of StackUnits, and when that is too small, into a heap buffer
// of the size the first call asked for.
template <std::size_t StackUnits, typename Result, typename Source, typename Convert>
Result ConvertText(const Source* source, Convert convert)
{
    using Unit = typename Result::value_type;
    Unit stackBuffer[StackUnits];
    int result = convert(source, stackBuffer, StackUnits);
    if (result >= 0)
        return Result(stackBuffer);
    if (result == InvalidTextResult)
        ThrowInvalidData();
    std::vector<Unit> heapBuffer(1UL + static_cast<unsigned long>(-static_cast<long>(result)));
    result = convert(source, heapBuffer.data(), heapBuffer.size());
    if (result >= 0)
        return Result(heapBuffer.data());
    if (result == InvalidTextResult)
        ThrowInvalidData();
    return Result();
}

} // namespace

int XMLChToWchar_t(const XMLCh* source, wchar_t* target, unsigned long capacity, bool flag)
{
    return orv::Kestrow::UTF::UTF16ToUTF32(source, target, capacity, flag);
}

int Wchar_tToXMLCh(const wchar_t* source, XMLCh* target, unsigned long capacity, bool flag)
{
    return orv::Kestrow::UTF::UTF32ToUTF16(source, target, capacity, flag);
}

int XMLChToUTF8(const XMLCh* source, char* target, unsigned long capacity, bool flag)
{
    return orv::Kestrow::UTF::UTF16ToUTF8(source, target, capacity, flag);
}

int UTF8ToXMLCh(const char* source, XMLCh* target, unsigned long capacity, bool flag)
{
    return orv::Kestrow::UTF::UTF8ToUTF16(source, target, capacity, flag);
}

std::wstring XMLChToWchar_t(const XMLChString& text, bool flag)
{
    return XMLChPtrToWchar_t(text.c_str(), flag);
}

std::wstring XMLChPtrToWchar_t(const XMLCh* text, bool flag)
{
    return ConvertText<1024, std::wstring>(text, [flag](const XMLCh* source, wchar_t* target, unsigned long capacity) {
        return XMLChToWchar_t(source, target, capacity, flag);
    });
}

XMLChString Wchar_tToXMLCh(const std::wstring& text, bool flag)
{
    return ConvertText<3072, XMLChString>(text.c_str(), [flag](const wchar_t* source, XMLCh* target,
                                                               unsigned long capacity) {
        return Wchar_tToXMLCh(source, target, capacity, flag);
    });
}

std::string XMLChToUTF8(const XMLChString& text, bool flag)
{
    return ConvertText<3072, std::string>(text.c_str(), [flag](const XMLCh* source, char* target,
                                                               unsigned long capacity) {
        return XMLChToUTF8(source, target, capacity, flag);
    });
}

XMLChString UTF8ToXMLCh(const std::string& text, bool flag)
{
    return ConvertText<1024, XMLChString>(text.c_str(), [flag](const char* source, XMLCh* target,
                                                               unsigned long capacity) {
        return UTF8ToXMLCh(source, target, capacity, flag);
    });
}

} // namespace orv::Nimbrel
