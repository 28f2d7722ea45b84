// The division-count rule of the layered element editors.
#include <gtest/gtest.h>

#include "core/tree/LayerDivisionSum.h"

TEST(LayerDivisionSum, FewRaisedManyReported) {
    struct Case {
        std::vector<std::string> in, out;
        bool tooMany;
    };
    const Case cases[] = {
        {{"1"}, {"3"}, false},
        {{"2"}, {"3"}, false},
        {{"3"}, {"3"}, false},
        {{"1", "1"}, {"1", "2"}, false},
        {{"0", "1", "0"}, {"1", "2", "0"}, false},
        {{"x", "2"}, {"1", "2"}, false}, // a text that is no number counts 0
        {{"40", "40", "40"}, {"40", "40", "40"}, true},
        {{"50", "50"}, {"50", "50"}, false}, // exactly 100 passes
        {{"50", "51"}, {"50", "51"}, true},
    };
    for (const Case &c : cases) {
        const kv::DivisionSum r = kv::ApplyDivisionSumRule(c.in);
        EXPECT_EQ(r.Counts, c.out) << c.in.size() << " " << c.in[0];
        EXPECT_EQ(r.TooMany, c.tooMany) << c.in[0];
    }
}
