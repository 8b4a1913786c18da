#pragma once
// stb_truetype trusts every offset and count a font file holds, so a truncated or damaged file makes it
// read past the end of its bytes. This check walks the same structures stb reads for the game's use
// (the table directory, the character map, the metrics, the glyph outlines and the pair kerning) and
// refuses the file when any of them reaches outside its table or the file.

#include <span>
#include <string>

/// Empty when stb may use the font at `data`; otherwise what is wrong with it, in a few words.
std::string CheckFontFile(std::span<const unsigned char> data);
