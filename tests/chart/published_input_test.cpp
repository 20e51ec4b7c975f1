// The platform's input properties and events on every component of the library: the
// legend, the numeric label, the progress bar, the scale, the chart and the contour
// plot each show their popup menu, tooltip and anchors, and report the wheel; the
// windowed ones also report keys.

#include "components/chart/KVT_contourplot.h"
#include "components/chart/KVT_rchart.h"
#include "components/colors/KVT_ColorScale.h"
#include "components/indicators/KVT_NumLab.h"
#include "components/indicators/KVT_ProgBar.h"
#include "components/scale/KVT_Scale.h"
#include "platform/forms.h"
#include "platform/host.h"
#include "platform/menus.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace vcl;

template <typename Component>
class PublishedInputTest : public ::testing::Test {
protected:
    TNullHost& host = test_support::FreshNullHost();
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TForm* form = nullptr;
    Component* component = nullptr;

    void SetUp() override {
        form = new TForm(owner.get());
        form->SetClientSize(600, 400);
        form->Show();
        component = new Component(owner.get());
        component->SetParent(form);
        component->SetBounds(20, 30, 300, 200);
    }
};

using Components = ::testing::Types<kvt::TColorScale, kvt::TNumLab, kvt::TProgBar, kvt::TScale,
                                    kvt::TCustomRChart, kvt::TContourPlot>;

class ComponentNames {
public:
    template <typename T>
    static std::string GetName(int) {
        if (std::is_same_v<T, kvt::TColorScale>) return "TColorScale";
        if (std::is_same_v<T, kvt::TNumLab>) return "TNumLab";
        if (std::is_same_v<T, kvt::TProgBar>) return "TProgBar";
        if (std::is_same_v<T, kvt::TScale>) return "TScale";
        if (std::is_same_v<T, kvt::TCustomRChart>) return "TCustomRChart";
        return "TContourPlot";
    }
};

TYPED_TEST_SUITE(PublishedInputTest, Components, ComponentNames);

TYPED_TEST(PublishedInputTest, RightClickShowsItsPopupMenu) {
    auto* menu = new TPopupMenu(this->owner.get());
    this->component->SetPopupMenu(menu);
    this->component->MouseButtonDown(mbRight, TShiftState{ssRight}, 40, 50);
    this->component->MouseButtonUp(mbRight, {}, 40, 50);
    EXPECT_EQ(this->host.PopupCount(), 1);
    EXPECT_EQ(this->host.LastPopupControl(), this->component);
    EXPECT_EQ(this->host.LastPopupPoint(), (TPoint{40, 50}));
}

TYPED_TEST(PublishedInputTest, ShowsItsHintAndFollowsTheParentsShowHint) {
    this->component->SetHint("Short|Long");
    EXPECT_FALSE(this->component->HintShown());
    this->form->SetShowHint(true);
    EXPECT_TRUE(this->component->ParentShowHint());
    EXPECT_TRUE(this->component->HintShown());
}

TYPED_TEST(PublishedInputTest, AnchoredAtAllEdgesItStretchesWithItsParent) {
    this->component->SetAnchors({akLeft, akTop, akRight, akBottom});
    this->form->SetClientSize(700, 450);
    EXPECT_EQ(this->component->BoundsRect(), (TRect{20, 30, 420, 280}));
}

TYPED_TEST(PublishedInputTest, ReportsTheWheel) {
    std::vector<int> deltas;
    this->component->SetOnMouseWheel(
        [&](TObject*, TShiftState, int delta, TPoint, bool&) { deltas.push_back(delta); });
    int downs = 0;
    this->component->SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool& handled) {
        ++downs;
        handled = true;
    });
    EXPECT_TRUE(this->component->MouseWheelMessage({}, -WHEEL_DELTA, 60, 70));
    EXPECT_EQ(deltas, std::vector<int>{-WHEEL_DELTA});
    EXPECT_EQ(downs, 1);
}

// The windowed components take the focus and the keys; the label and the bar do not.
template <typename Component>
class PublishedKeyTest : public PublishedInputTest<Component> {};
using WindowedComponents =
    ::testing::Types<kvt::TColorScale, kvt::TScale, kvt::TCustomRChart, kvt::TContourPlot>;
TYPED_TEST_SUITE(PublishedKeyTest, WindowedComponents, ComponentNames);

TYPED_TEST(PublishedKeyTest, ReportsKeysWhenFocused) {
    std::vector<std::string> log;
    this->component->SetOnKeyDown([&](TObject*, TKeyCode& key, TShiftState) {
        log.push_back("down " + std::to_string(key));
    });
    this->component->SetOnKeyPress(
        [&](TObject*, char& key) { log.push_back(std::string("press ") + key); });
    this->component->SetOnKeyUp(
        [&](TObject*, TKeyCode& key, TShiftState) { log.push_back("up " + std::to_string(key)); });
    this->component->SetTabStop(true);
    this->component->SetFocus();
    EXPECT_TRUE(this->component->Focused());
    this->component->KeyDownMessage(VK_HOME, {});
    this->component->KeyPressMessage('+');
    this->component->KeyUpMessage(VK_HOME, {});
    EXPECT_EQ(log, (std::vector<std::string>{"down 36", "press +", "up 36"}));
}

} // namespace
