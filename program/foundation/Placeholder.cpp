// Keeps the library non-empty until its first procedures land.
namespace qm { void FoundationPlaceholder() {} }
