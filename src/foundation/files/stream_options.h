// The choices that streams and file objects take.
#pragma once

namespace korvan {

/// What ends a line.
enum class LineEnd {
    Any,       ///< CR LF or a lone CR; a lone LF too, unless a CR follows within the same 80 characters read
    CrLfOnly,  ///< a lone CR or LF stays in the line
};

/// From where the new end of a file is counted.
enum class EndOrigin { Beginning, End };

}  // namespace korvan
