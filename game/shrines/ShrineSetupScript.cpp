#include "game/shrines/ShrineSetupScript.h"

namespace iaido {

void ShrineSetupScript::OnCreate() {}
void ShrineSetupScript::PostRunShrineSetup(int32_t, int32_t) {}
void ShrineSetupScript::BasicShrineSetup(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         const std::vector<int32_t>&) {}
int ShrineSetupScript::AddShrineToDataMgr() { return -1; }
void ShrineSetupScript::UpdateBaseMaterial(int32_t) {}
void ShrineSetupScript::UpdateShrineStyle(int32_t) {}
void ShrineSetupScript::UpdateShrineGender() {}
void ShrineSetupScript::ShrinePulse() {}
void ShrineSetupScript::ShrineRotate() {}
void ShrineSetupScript::RemoveShrine() {}
void ShrineSetupScript::RestartGame() {}
Routine ShrineSetupScript::RotateShrineRoutine() { co_return; }

}  // namespace iaido
