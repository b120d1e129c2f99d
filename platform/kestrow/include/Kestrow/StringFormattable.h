// A fixed text, such as an argument of a message.
#pragma once

#include "Kestrow/Formattable.h"

namespace orv::Kestrow {

class KESTROW_EXPORT StringFormattable : public Formattable {
public:
    explicit StringFormattable(std::wstring text);

    std::wstring GetString() const override;

private:
    std::wstring _text;
};

} // namespace orv::Kestrow
