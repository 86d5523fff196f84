// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main layer (the design's MainFormLayer): the six inputs, the six outputs with the
// two share labels, the precision list and the buttons. It runs the compute operation:
//   inputs -> pilecalc::readPileCase -> pilecalc::computePile -> outputs at the precision
//   of popbox_jingdu -> outside the optimisation mode, the record step into the run's
//   record (announced by pileRecorded, which the results viewer follows).
// The other layers reach it only through the calls under "asked by the other layers".
#include <string>
#include <vector>

#include "app/ScaledLayer.h"
#include "engine/EditChecks.h"
#include "engine/NumberFormat.h"
#include "engine/PileCase.h"
#include "engine/PileResult.h"
#include "optimisation/RunContext.h"
#include "reports/RunRecord.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pilecalc::app {

struct RunState;

class MainLayer final : public ScaledLayer {
    Q_OBJECT
  public:
    MainLayer(RunState& state, QSize designSize, QWidget* parent);
    ~MainLayer() override;

    // The compute operation with its outcome: true when the pile was computed and shown
    // (and recorded outside optimisation mode), false when a check or the number range
    // refused it. cbt_computeClick runs exactly this.
    bool runCompute();
    // Precision mode selected in popbox_jingdu.
    PrecisionMode precisionMode() const;

    // ---- asked by the other layers ----
    // What a batch run holds fixed (the weathering inputs, γcR, the precision) and the
    // three inputs it varies, as they stand now.
    BatchSettings batchSettings() const;
    CombinationTexts combinationTexts() const;
    // Writes d, hr and frk as a user would (each changed text runs its change reaction)
    // and runs the compute handler on them.
    bool computeCombination(const CombinationTexts& texts);
    // Takes a listed pile back: d, hr, frk, the weathering box and the reduction, in
    // that order, each write that changes a value running its change reaction.
    void takePile(const std::u16string& d, const std::u16string& hr, const std::u16string& frk, bool weathered,
                  const std::u16string& reduction);
    // "计算" back in place of "结果": the outputs no longer belong to the inputs.
    void bringBackCompute();
    // The status line in place of the logo strip, as after the first message.
    void showStatusLine();

    // ---- asked by the shell for projects (MainLayerProject.cpp) ----
    // The six inputs on screen as typed; the reduction text even while the box is clear.
    PileInputTexts inputTexts() const;
    // Writes the inputs as a user would (each changed text runs its change reaction) and
    // selects the precision mode without computing.
    void setInputs(const PileInputTexts& texts, PrecisionMode mode);
    // The menu that "≡" (cbt_GongCheng) opens.
    void setProjectMenu(QMenu* menu);
    // Records piles computed elsewhere (a pile schedule's rows) after the record's last
    // pile, in order; "结果" then stands in place of "计算", as after a record step. The
    // caller brings the viewer up to date (hundreds of piles at once: it catches up
    // when it is next shown). RecordStep.cpp.
    void recordPiles(std::vector<RecordedPile> piles);

  public slots:
    void cbt_computeClick();
    void cbe_ddChange();
    void cbe_hrChange();
    void edt_frkChange();
    void cbe_zhongfenghuaChange();
    void ckb_zhongfenghuaChange();
    void cbe_GamacrChange();
    void cbt_JingDuClick();
    void popbox_jingduChange();
    void cbt_ViewClick();
    void cbt_YouHuaClick();
    void cbt_tuichuClick();
    void cbt_CopyRightClick();

  signals:
    // A check or the number range refused the pile: whoever started the run stops.
    void computeFailed();
    // The record step appended a pile; the first lines of each text that stayed as they were.
    void pileRecorded(const pilecalc::LinesChanged& changed);
    void viewRequested();          // "结果"
    void optimisationRequested();  // "★"
    void exitRequested();          // "退出"
    void aboutRequested();         // "©"
    // An input or the precision mode changed, by the user or by a write of another layer.
    void inputsEdited();

  private:
    void build();               // MainLayerControls.cpp
    void buildProjectButton();  // MainLayerProject.cpp
    void wire();
    void applyReading(const PileReading& reading);
    void reportFailure(const QString& message, QWidget* control);
    void showStatus(const QString& text, unsigned int argb);
    void showPileResult(const PileResult& result, PrecisionMode mode);
    void recordPile(const PileCase& pile, const PileResult& result, PrecisionMode mode);  // RecordStep.cpp
    void showViewButton();  // "结果" in place of "计算" and the precision list
    // Shared parts of the change reactions (ChangeReactions.cpp).
    void blankOutputs(bool coefficients, bool forces, bool designValue);
    void resetShareLabels();
    void markChecked(QWidget* control, const EditCheck& check);

    RunState& m_state;

    QLabel* lb_cxm = nullptr;
    QPushButton* cbt_CopyRight = nullptr;
    QGroupBox* gpb_srcs = nullptr;
    QLabel* lb_dd = nullptr;
    QComboBox* cbe_dd = nullptr;
    QLabel* lb_hr = nullptr;
    QComboBox* cbe_hr = nullptr;
    QLabel* lb_frk = nullptr;
    QLineEdit* edt_frk = nullptr;
    QCheckBox* ckb_zhongfenghua = nullptr;
    QComboBox* cbe_zhongfenghua = nullptr;
    QLabel* lb_Gamacr = nullptr;
    QComboBox* cbe_Gamacr = nullptr;
    QGroupBox* gpb_scjg = nullptr;
    QPushButton* cbt_JingDu = nullptr;
    QComboBox* popbox_jingdu = nullptr;
    QLabel* lb_guifan = nullptr;
    QLabel* lb_guifan2 = nullptr;
    QLabel* lb_kesais = nullptr;
    QLineEdit* edt_kesais = nullptr;
    QLabel* lb_kesaip = nullptr;
    QLineEdit* edt_kesaip = nullptr;
    QLabel* lb_Qrs = nullptr;
    QLineEdit* edt_Qrs = nullptr;
    QLabel* lb_Qrp = nullptr;
    QLineEdit* edt_Qrp = nullptr;
    QLabel* lb_Qrk = nullptr;
    QLineEdit* edt_Qrk = nullptr;
    QLabel* lb_ra = nullptr;
    QLineEdit* edt_ra = nullptr;
    QPushButton* cbt_compute = nullptr;
    QPushButton* cbt_View = nullptr;
    QPushButton* cbt_YouHua = nullptr;
    QPushButton* cbt_tuichu = nullptr;
    QLabel* img_Logo = nullptr;
    QLabel* lb_shuoming = nullptr;
    QPushButton* cbt_GongCheng = nullptr;  // "≡": the project menu
};

}  // namespace pilecalc::app
