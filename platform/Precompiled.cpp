// Builds a precompiled header of the tree (cmake/Quillmark.cmake,
// quillmark_precompiled_header); nothing links it.
