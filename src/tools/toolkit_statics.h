#pragma once
// The toolkit's static data for the console's "ggv": MorloUtilities is a
// namespace here, not a class, so a type of its own stands for it in the
// reflection registry under the maker's name.
#include <string>

#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "src/tools/render_utilities.h"
#include "src/tools/utilities.h"

namespace ba {

struct MorloUtilitiesStatics {
    static void Reflect(eng::TypeBuilder<MorloUtilitiesStatics>& t) {
        t.Name("ba.MorloUtilities")
            .Package("com.Morlo.Tools")
            .Static("_PropertyBlock",
                    [] { return std::string(MorloUtilities::PropertyBlock().isEmpty() ? "empty" : "holds values"); })
            .Static("randomNames", &MorloUtilities::randomNames);
    }
};

}  // namespace ba
