// Reading the downloader's log entries: "Download: KEY to PATH", what went wrong, and
// "successful" or "failed: ErrorNo N".
#include "DownloadFailures.h"

#include <QMetaEnum>
#include <QNetworkReply>

#include <algorithm>

namespace orv::Host {

namespace {

// The trailing space belongs to the prefix, so that the text after it starts right at the key.
const std::string kDownload = "Download: ";
const std::string kFailed = "failed: ErrorNo ";

// A text shorter than the start compares unequal, so short and empty lines need no check of their
// own.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The downloader's codes beyond its own are Qt's network errors.
std::string NetworkError(const std::string& number)
{
    // Stays null when the text is no number, is out of int's range or is no value of the
    // enumeration; the number is then given alone. "3" gives "network error 3
    // (HostNotFoundError)".
    const char* name = nullptr;
    try {
        name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(std::stoi(number));
    } catch (const std::exception&) {
    }
    return "network error " + number + (name ? std::string(" (") + name + ")" : "");
}

// One key gives "A", two give "A and B", three give "A, B and C".
std::string Joined(const std::vector<std::string>& keys)
{
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i)
        text += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + keys[i];
    return text;
}

} // namespace

bool IsDownloadStart(const std::string& logLine)
{
    return StartsWith(logLine, kDownload);
}

std::vector<DownloadFailure> DownloadFailures(const std::vector<std::string>& logLines)
{
    std::vector<DownloadFailure> failures;
    std::string key;
    std::string reason;
    // Lines outside an entry are skipped. A start line inside an open entry simply begins the next
    // one, and the open entry, having no result, is not reported.
    bool inEntry = false;
    for (const std::string& line : logLines) {
        if (IsDownloadStart(line)) {
            // The split is at the last " to ", so a key may hold those words itself: "Download: a
            // to b.icc to /x" gives "a to b.icc". Without a separator the whole rest of the line
            // is the key.
            const size_t to = line.rfind(" to ");
            key = line.substr(kDownload.size(), to == std::string::npos ? std::string::npos : to - kDownload.size());
            reason.clear();
            inEntry = true;
        } else if (!inEntry) {
            continue;
        } else if (StartsWith(line, kFailed)) {
            // The lines gathered in the entry win over the number, which serves only when there
            // are none.
            failures.push_back({key, reason.empty() ? NetworkError(line.substr(kFailed.size())) : reason});
            inEntry = false;
        } else if (line == "successful") {
            inEntry = false;
        } else if (const size_t start = line.find_first_not_of(' '); start != std::string::npos) {
            // Indentation is cut and blank lines add nothing, so "  x" and "  y" become "x; y".
            reason += (reason.empty() ? "" : "; ") + line.substr(start);
        }
    }
    return failures;
}

std::vector<std::string> DownloadFailureLines(const std::vector<DownloadFailure>& failures)
{
    // The two lists run in parallel: keys[i] holds the objects that failed for reasons[i]. Reasons
    // keep the order in which they first appear: A failing for x, B for y and C for x give a line
    // for A and C, then one for B.
    std::vector<std::string> reasons;
    std::vector<std::vector<std::string>> keys;
    for (const DownloadFailure& failure : failures) {
        const auto found = std::find(reasons.begin(), reasons.end(), failure.reason);
        if (found == reasons.end()) {
            reasons.push_back(failure.reason);
            keys.push_back({failure.key});
        } else if (auto& same = keys[found - reasons.begin()];
                   std::find(same.begin(), same.end(), failure.key) == same.end()) {
            // Reached only for a key not yet listed under this reason, so an object that was tried
            // again is named once.
            same.push_back(failure.key);
        }
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < reasons.size(); ++i)
        lines.push_back("downloading " + Joined(keys[i]) + " failed: " + reasons[i]);
    return lines;
}

} // namespace orv::Host
