#include "home/WorkflowHelper.h"

#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/systems/WorkflowSystem.h"

void WorkflowHelper::HomeSeqBegin() { AppArchitecture::Interface().SendEvent(EvtWorkflowHomeSeqBegin{}); }

void WorkflowHelper::HomeSeqNext() { AppArchitecture::Interface().SendEvent(EvtWorkflowHomeSeqNext{}); }

void WorkflowHelper::FailSeqNext() { AppArchitecture::Interface().SendEvent(EvtWorkflowFailSeqNext{}); }

bool WorkflowHelper::Run(const WorkInfo& info) { return s_RunOverride ? s_RunOverride(info) : false; }
