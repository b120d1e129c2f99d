// Turns the parser's warnings, errors and fatal errors into status messages of the
// caller's task, and remembers whether a fatal error occurred.
#pragma once

#include <Kestrow/StatusMessageCollector.h>

#include <xercesc/dom/DOMErrorHandler.hpp>

#include <memory>

namespace orv::Nimbrel {

class ParserErrorHandler : public xercesc::DOMErrorHandler {
public:
    explicit ParserErrorHandler(std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector);

    // Always true, so that the parser goes on where it can and reports every problem.
    bool handleError(const xercesc::DOMError& error) override;

    bool Failed() const;

private:
    bool _failed;
    std::shared_ptr<orv::Kestrow::StatusMessageCollector> _collector;
};

} // namespace orv::Nimbrel
