#pragma once
// The wizard's pages, numbered as its tab strip counts them.

namespace qm {

enum class WizardPage { Mitchell = 1, Howell = 2, SwissPairs = 3, TwoTableRevolving = 4, Import = 5, Jeanie = 6 };

}  // namespace qm
