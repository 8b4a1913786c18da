// The game library's components register themselves where they are defined;
// this file keeps the library non-empty before any game component exists.
