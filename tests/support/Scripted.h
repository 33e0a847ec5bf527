#pragma once
// Scripted doubles of the desktop seams (placeholder until they land).
