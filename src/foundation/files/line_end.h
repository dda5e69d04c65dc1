// How the line input of streams and file objects finds the end of a line.
#pragma once

namespace korvan {

enum class LineEnd {
    Any,       ///< CR LF, a lone CR or a lone LF.
    CrLfOnly,  ///< A lone CR or LF stays in the line.
};

}  // namespace korvan
