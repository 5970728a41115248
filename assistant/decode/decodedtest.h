// The decoded values of the current test, as views, verdicts and reports read them.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Text lines of the decoded test hold at most 50 characters, the amplitudes of the suspension
// at most 5. Writers cut longer texts to these lengths.
constexpr int TextLineMax = 50;
constexpr int Text5Max = 5;

enum class Brake { Front = 0, Rear = 1, Parking = 2 };
constexpr int BrakeCount = 3;
constexpr int BrakePoints = 7;

// Seven measuring points of one brake; row 0 is the first data line of its section, rows 1..6 the
// last six data lines.
struct BrakeTableRecord {
    std::array<int32_t, BrakePoints> Ratio{};
    std::array<int32_t, BrakePoints> Left{};
    std::array<int32_t, BrakePoints> Diff{};
    std::array<int32_t, BrakePoints> Pedal{};
    std::array<int32_t, BrakePoints> Right{};
};

// One suspension block ("$08", "$09", "$18"): amplitudes of rows 1..3 at indexes 0..2.
struct SuspensionBlock {
    std::array<QString, 3> Left;
    std::array<QString, 3> Right;
};

struct DecodedTest {
    // Header lines, filled by test loading from the test and vehicle rows.
    QString HeaderOrder, HeaderTime, HeaderDate, HeaderCustomerTitle, HeaderVehicleTitle,
        HeaderSpare, HeaderName, HeaderStreet, HeaderTown, HeaderPhone, HeaderPlate, HeaderMake,
        HeaderModel, HeaderChassis, HeaderMileage, HeaderInspection, HeaderEmission, HeaderService;

    // Toe test.
    bool ToeFound = false;
    bool ToeFrontPresent = false;
    bool ToeRearPresent = false;
    QString ToeTitle;
    QString ToeFrontValueLine, ToeFrontTargetLine, ToeFrontSpeedLine;
    QString ToeRearValueLine, ToeRearTargetLine, ToeRearSpeedLine;
    uint8_t ToeFrontVerdict = 0; // 0 no usable target, 1 inside the range, 2 outside
    uint8_t ToeRearVerdict = 0;
    QString ToeFrontMinText, ToeFrontMaxText, ToeRearMinText, ToeRearMaxText;
    double ToeMin = 0; // working values in mm; survive the reset
    double ToeMax = 0;
    double ToeValue = 0;

    // Tyre profile.
    bool TyreFound = false;
    QString TyreFrontLine, TyreFrontTargetLine, TyreRearLine, TyreRearTargetLine;
    bool TyreFrontOk = false;
    bool TyreRearOk = false;

    // Findings of the brake-start block.
    bool BrakeTestOk = false;
    bool SpeedOk = false;
    bool BrakeNotOk = false;
    bool SpeedLow = false;
    bool BrakeChecked = false;

    // ABS.
    bool AbsFound = false;
    QString AbsTitle, AbsCircuitLabel, AbsFrequencies;
    bool AbsOk = false;

    // Brake sections.
    bool BrakeSectionsFound = false;
    bool FrontBrakePresent = false;
    bool RearBrakePresent = false;
    bool ParkingBrakePresent = false;
    std::array<BrakeTableRecord, BrakeCount> BrakeTable{}; // indexed by Brake

    // Labels and weights.
    QString BrakeTableTitle, FrontAxleLabel, RearAxleLabel, ParkingBrakeLabel, BrakeTestLabel1,
        BrakeTestLabel2, LeftLabel, DiffLabel, PedalLabel, RightLabel;
    QString DecelerationLimitLabel, ServiceBrakeLabel, BrakePowerTitle, DistributionLabel;
    bool WeightFound = false;
    QString AxleWeightTitle1, AxleWeightTitle2, TotalWeightTitle;
    QString AxleWeightLine1, AxleWeightLine2, AxleWeightLine3, AxleWeightLine4;
    QString TotalWeightText;
    double TotalWeight = 0; // kg; 0 when no weight was printed

    // Suspension.
    bool SuspensionFound = false;
    QString SuspensionTitle, SuspensionLeftLabel, SuspensionAmplitudeLabel, SuspensionRightLabel;
    std::array<SuspensionBlock, 3> Suspension;

    // Check list: entries 1..20 at indexes 0..19.
    QString CheckTitle;
    std::array<QString, 20> CheckList;

    // Employee and vehicle.
    int32_t EmployeeNumber = 0; // 0 = none
    bool IsMotorcycle = false;
    QString EmployeeLine; // the employee text as last printed, up to 128 characters

    // The four forces of the last judged operating point (front left, front right, rear left,
    // rear right). The report keeps them for the brake force distribution; the reset of a newly
    // loaded test zeroes them.
    std::array<double, 4> BrakeForceSums{};

    BrakeTableRecord &brake(Brake b) { return BrakeTable[static_cast<int>(b)]; }
    const BrakeTableRecord &brake(Brake b) const { return BrakeTable[static_cast<int>(b)]; }
};
