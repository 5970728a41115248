// The order of the blocks in the three report kinds; ReportRenderer::RenderReport, which picks
// one of them, is defined beside them.
#pragma once

class ReportRenderer;

void ComposeNumericReport(ReportRenderer &r); // kind 1
void ComposeCurveReport(ReportRenderer &r);   // kind 2
void ComposeBarReport(ReportRenderer &r);     // kind 3
