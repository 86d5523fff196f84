// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "工程信息…": the project's title block. The names of its fields are those the
// running head of printed reports and the project file use.
#include <QDialog>

#include "project/Project.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace pilecalc::app {

class ProjectInfoDialog final : public QDialog {
    Q_OBJECT
  public:
    ProjectInfoDialog(const project::ProjectInfo& info, QWidget* parent);
    project::ProjectInfo info() const;

  private:
    QLineEdit* edt_GongChengMingCheng = nullptr;  // 工程名称
    QLineEdit* edt_GongChengBianHao = nullptr;    // 工程编号
    QLineEdit* edt_SheJiDanWei = nullptr;         // 设计单位
    QLineEdit* edt_SheJiJieDuan = nullptr;        // 设计阶段
    QLineEdit* edt_JiSuan = nullptr;              // 计算
    QLineEdit* edt_JiaoHe = nullptr;              // 校核
    QLineEdit* edt_ShenHe = nullptr;              // 审核
    QCheckBox* ckb_RiQi = nullptr;                // a date is given
    QDateEdit* dte_RiQi = nullptr;                // 日期
};

}  // namespace pilecalc::app
