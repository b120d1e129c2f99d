// What the downloader's log says of the downloads that failed during a run, in the
// downloader's own words, for the terminal: the run's temporary support folder, and the
// log with it, goes when the run ends.
#pragma once

#include <string>
#include <vector>

namespace orv::Host {

struct DownloadFailure {
    // The object, a bare file name.
    std::string key;
    // The lines that the log gives between the entry's "Download:" line and its result;
    // when there are none, the request's network error by its number and name.
    std::string reason;
};

// Whether the log's line is the one that starts an entry: a download begins.
bool IsDownloadStart(const std::string& logLine);

// The failed downloads among the log's lines of a run, in their order.
std::vector<DownloadFailure> DownloadFailures(const std::vector<std::string>& logLines);

// One sentence for each reason ("downloading A and B failed: ..."), a line each; empty
// when nothing failed.
std::vector<std::string> DownloadFailureLines(const std::vector<DownloadFailure>& failures);

} // namespace orv::Host
