// The deduction answer over the evidence list: pages of twenty, the page
// buttons, picks kept across pages, the item details, and the lists that have
// one page or none.
#include "platform/sjis.h"
#include "tests/inference/inference_fixture.h"

namespace velmora::test {
namespace {

constexpr int kDecideX = 600, kDecideY = 560;
// Centres of the page buttons: first, previous, next, last.
constexpr int kButtonX[4] = {134, 191, 270, 328};
constexpr int kButtonY = 553;

class AnswerEvidenceTest : public InferenceFixture {
 protected:
  // Items first, first + 1, ... listed, then the answer of evidence question 6;
  // variable 6 becomes 1 when the pick is item 122 at stage 2 or more.
  void Enter(int first, int count, const std::string& extra = "") {
    std::string items;
    for (int i = 0; i < count; ++i)
      items += "SCR_ADD_EVIDENCE item=" + std::to_string(first + i) + " stage=" + std::to_string(i % 3) + "\n";
    Begin(items + extra +
              "SCR_INFER_ANSWER question=6\nSCR_JUMP_PICK_STAGE pick=0 id=122 stage=2 target=@yes\nSCR_END\n"
              "@yes: SCR_SET_VAR var=6 value=1\nSCR_END\n",
          MODE_INFER_ANSWER);
    Frame();
    Frame();
    ASSERT_EQ(s().subState, 2);
  }
  void Frame() { FrameAt(now_ += 16); }
  void Hover(int x, int y) {
    Move(x, y);
    Frame();
  }
  void Click(int x, int y) { ClickAt(x, y, now_ += 16); }
  void Page(int button) { Click(kButtonX[button], kButtonY); }
  // The row r of the shown page shows item id with the page's numbers.
  void ExpectRow(int page, int r, int id) {
    EXPECT_EQ(Back(56, 106 + 21 * r), NumberColour(page, r)) << "row " << r;
    EXPECT_EQ(Back(150, 106 + 21 * r), Mix(ItemColour(id), kShade, 128)) << "row " << r;
  }
  DWORD now_ = 0;
};

TEST_F(AnswerEvidenceTest, PagesWrapAndPicksKeepTheirMarkAcrossPages) {
  Enter(100, 45, "SCR_ADD_EVIDENCE item=122 stage=2\n");  // pages of 20, 20 and 5
  EXPECT_EQ(s().inferLastPage, 2);
  EXPECT_EQ(s().inferPageCount[0], 20);
  EXPECT_EQ(s().inferPageCount[2], 5);
  EXPECT_EQ(Back(150, 106), Mix(ItemColour(100), kShade, 127)) << "the first build draws at level / 2";
  Hover(kButtonX[2], kButtonY);
  EXPECT_EQ(s().inferPageHover, 3);
  EXPECT_EQ(Back(kButtonX[2], kButtonY), kPageLit + 3);
  Hover(kButtonX[3], kButtonY);
  EXPECT_EQ(Back(kButtonX[2], kButtonY), kPanel) << "blended back from the built background";
  EXPECT_EQ(Back(kButtonX[3], kButtonY), kPageLit + 4);

  Page(2);  // next
  EXPECT_EQ(s().inferPage, 1);
  for (int r : {0, 19}) ExpectRow(1, r, 120 + r);
  // a pick on page 1, row 3: item 122 at stage 2
  Click(200, RowY(2));
  EXPECT_EQ(s().inferPick[0], 122);
  EXPECT_EQ(s().inferPicked[23], 1);
  EXPECT_EQ(Back(66, 148), kMark);
  Page(3);  // last
  EXPECT_EQ(s().inferPage, 2);
  ExpectRow(2, 4, 144);
  EXPECT_EQ(Back(150, 106 + 21 * 5), kShade) << "nothing under the last entry";
  EXPECT_EQ(Back(kDecideX, kDecideY), kDecide) << "the decide button drawn again";
  Hover(200, RowY(5));
  EXPECT_EQ(s().inferHover, 0) << "an empty row never hovers";
  Page(2);  // next from the last goes to the first
  EXPECT_EQ(s().inferPage, 0);
  ExpectRow(0, 0, 100);
  Page(1);  // previous from the first goes to the last
  EXPECT_EQ(s().inferPage, 2);
  Page(0);
  EXPECT_EQ(s().inferPage, 0);
  Page(2);
  EXPECT_EQ(Back(66, 148), kMark) << "the pick still marked";
  EXPECT_EQ(Back(56, 148), NumberColour(1, 2));
  // a second pick is refused, the first taken back
  Click(200, RowY(4));
  EXPECT_EQ(s().inferPickCount, 1);
  Click(200, RowY(2));
  EXPECT_EQ(s().inferPickCount, 0);
  EXPECT_EQ(Back(66, 148), NumberColour(1, 2));
  EXPECT_EQ(Back(kDecideX, kDecideY), kPanel);
  Click(200, RowY(2));
  Frame();
  s().skipEffects = 1;
  Click(kDecideX, kDecideY);
  for (int i = 0; i < 4; ++i) Frame();
  s().skipEffects = 0;
  ASSERT_EQ(mode(), MODE_SCRIPT);
  RunWhileScript(10);
  EXPECT_EQ(s().scriptVars[6], 1) << "item 122 at stage 2";
}

TEST_F(AnswerEvidenceTest, ItemDetailsWithThePictureTableAndTheirPage) {
  h_.dir().Write("script/i11_02.tx", platform::Utf8ToCp932("鍵"));
  // item 11 (picture 3) at stage 2, item 150 beyond the picture table, item 12 at stage 0
  Begin("SCR_ADD_EVIDENCE item=11 stage=2\nSCR_ADD_EVIDENCE item=150 stage=1\nSCR_ADD_EVIDENCE item=12 stage=0\n"
        "SCR_SET_EVIDENCE_A item=11 value=1\nSCR_SET_EVIDENCE_B item=11 value=2\nSCR_SET_EVIDENCE_C item=11 value=3\n"
        "SCR_INFER_ANSWER question=0\nSCR_END\n",
        MODE_INFER_ANSWER);
  Frame();
  Frame();
  EXPECT_EQ(s().inferLastPage, 0);
  Hover(200, RowY(0));
  EXPECT_EQ(Back(300, 106), ItemColour(11));
  EXPECT_EQ(Back(439, 105), ItemPictureColour(3));
  EXPECT_EQ(Back(618, 127), RowColour(3, 1)) << "attribute A";
  EXPECT_EQ(Back(618, 169), RowColour(4, 2)) << "attribute B";
  EXPECT_EQ(Back(618, 211), RowColour(5, 3)) << "attribute C";
  ASSERT_NE(s().txText, nullptr);
  EXPECT_EQ(std::string(s().txText), platform::Utf8ToCp932("鍵"));
  Hover(200, RowY(1));
  EXPECT_EQ(Back(150, 106), Mix(ItemColour(11), kShade, 128));
  EXPECT_EQ(Back(439, 105), ItemPictureColour(0)) << "an id past the table shows picture 00";
  Hover(200, RowY(2));
  EXPECT_EQ(Back(439, 105), kPanel) << "stage 0: the cleared detail stays clear";
  // the page buttons of a one-page list are inert
  Hover(kButtonX[2], kButtonY);
  EXPECT_EQ(s().inferPageHover, 0);
  Click(kButtonX[2], kButtonY);
  EXPECT_EQ(s().inferPage, 0);
  EXPECT_EQ(Back(kButtonX[2], kButtonY), kPanel);
}

TEST_F(AnswerEvidenceTest, AnEmptyListOffersNothingButTheRightClick) {
  Begin("SCR_INFER_ANSWER question=0\nSCR_END\n", MODE_INFER_ANSWER);
  Frame();
  Frame();
  EXPECT_EQ(s().inferLastPage, 0) << "not -1, which would make the page buttons live";
  Hover(kButtonX[3], kButtonY);
  EXPECT_EQ(s().inferPageHover, 0);
  Click(200, RowY(0));
  EXPECT_EQ(s().inferHover, 0);
  EXPECT_EQ(s().inferPickCount, 0);
  Right(true);
  Frame();
  Right(false);
  EXPECT_EQ(mode(), MODE_SYSTEM_MENU);
}

TEST_F(AnswerEvidenceTest, MoreThanTwoHundredItemsShowTenPages) {
  Enter(0, 230);
  EXPECT_EQ(s().inferLastPage, 9);
  Page(3);
  EXPECT_EQ(s().inferPage, 9);
  ExpectRow(9, 19, 199);
  Page(2);
  EXPECT_EQ(s().inferPage, 0);
}

TEST_F(AnswerEvidenceTest, AQuestionPastTheLastHasNothingToPick) {
  Begin(Persons({{2, 1}}) + "SCR_ADD_EVIDENCE item=3 stage=1\nSCR_INFER_ANSWER question=30\nSCR_END\n",
        MODE_INFER_ANSWER);
  Frame();
  Frame();
  EXPECT_EQ(Back(500, 300), kShade) << "no panel";
  EXPECT_EQ(Back(100, 107), kShade) << "no list";
  Click(150, 116);
  EXPECT_EQ(s().inferPickCount, 0);
  Right(true);
  Frame();
  Right(false);
  EXPECT_EQ(mode(), MODE_SYSTEM_MENU);
}

}  // namespace
}  // namespace velmora::test
