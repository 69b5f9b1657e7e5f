#pragma once

#include <QString>
#include <optional>

// The taring of a separator's float in a water-filled test cylinder: h0 (water alone), h1 (float
// swimming) and h2 (float held under water) are each accepted when four consecutive readings,
// one per tick, are equal. The rises over h0 give weight, volume and density, judged against the
// density class of the light liquid. Every number is held as a 32-bit float, as the readings are
// compared and the stored texts were always made at that width.
class FloatTaring {
public:
    enum class Reading { H0, H1, H2 };

    // What a tick brought.
    enum class Event {
        None,          // still collecting (or nothing runs)
        Accepted,      // the running reading was accepted
        WeightFailed,  // h1 accepted, but it gives no weight: the float does not swim
        DensityFailed, // h2 accepted, but it gives no volume: the taring starts again at h0
    };
    struct TickResult {
        Event event = Event::None;
        std::optional<Reading> reading; // the reading that ran during the tick
    };

    static constexpr float QuarterPi = 0.7853981633974483f;

    // Back to the ready state: nothing runs, nothing is done.
    void reset();

    // The reading button. False when there is no cylinder diameter; else the next reading due
    // starts (nothing when all three are done).
    bool startReading(std::optional<double> diameterMm);

    // One tick with the current reading in mbar.
    TickResult tick(float valueMbar);

    bool running(Reading r) const { return m_running[index(r)]; }
    bool done(Reading r) const { return m_done[index(r)]; }
    bool ready() const;
    // The reading the button starts next (none when all are done).
    std::optional<Reading> next() const;
    int readingIndex() const { return m_slot; }

    float h0() const { return m_h0; }
    float weight() const { return m_weight; }
    float volume() const { return m_volume; }
    float density() const { return m_density; }
    bool hasDensity() const { return m_done[2]; }

    // Texts of the panels and the stored record.
    static QString mbarText(float mbar);    // "12,34 mbar"
    QString weightText() const;             // "5654,867 g"
    QString volumeMlText() const;           // "7069 ml"
    QString densityText() const;            // "0,800 g/ml"
    QString densityTwoDecimalsText() const; // "0,80 g/ml" (the protocol)
    // The protocol's density of a stored taring, whose record holds the three-decimal density
    // ("0,800 g/ml"), the weight and the volume in whole ml. Where the third decimal is a 5 the
    // density alone cannot tell how the taring rounded it; weight over volume tells. A density
    // that is no number is printed as stored.
    static QString storedDensityTwoDecimalsText(const QString &density, const QString &weight, const QString &volumeMl);

    // The verdict of a density for the class index of "Dichte Leichtflüssigkeit" (0 "0,90 - 0,95",
    // 1 "0,85 - 0,90", 2 "<0,85"); empty for an unknown class.
    static QString verdict(float density, int densityClass);

private:
    static int index(Reading r) { return static_cast<int>(r); }
    // The window of four: true when the fourth equal reading completes it.
    bool collect(float value);

    bool m_running[3] = {false, false, false};
    bool m_done[3] = {false, false, false};
    int m_slot = 1;
    float m_window[4] = {0, 0, 0, 0};
    float m_diameter = 0; // dm
    float m_h0 = 0;
    float m_deltaH1 = 0;
    float m_deltaH2 = 0;
    float m_weight = 0;
    float m_volume = 0;
    float m_density = 0;
};
