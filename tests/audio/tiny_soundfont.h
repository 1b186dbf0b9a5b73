// A small soundfont written by hand: presets, instruments and samples whose
// key and velocity ranges tell which of them a synthesizer or a cut reaches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

class TinySoundFont {
public:
    // Written as 4 bytes: a little-endian 16-bit id, then low and high; references to an
    // instrument or sample put the index's low byte in low and its high byte in high.
    struct Generator {
        uint16_t id;
        uint8_t low, high;
    };
    struct ZoneSpec {
        std::vector<Generator> generators; // the instrument or sample generator last
    };
    struct Header {
        std::string name;
        uint16_t program = 0, bank = 0;
        std::vector<ZoneSpec> zones;
    };
    struct Sample {
        std::string name;
        // The defaults put the loop at points 10 to 90 of a 100-point sample; the shifts are added
        // to the sample's start in 64 bits, then cut to 32.
        uint32_t points = 100;
        uint16_t type = 1;
        int32_t loopStartShift = 10; // from the sample's start
        int32_t loopEndShift = 90;
    };

    std::vector<Header> presets, instruments;
    std::vector<Sample> samples;
    // When set, bytes() adds an all-zero sm24 chunk of one byte per 16-bit point, trailing zeros
    // included.
    bool with24BitSamples = false;

    static Generator keys(uint8_t low, uint8_t high) { return {43, low, high}; }
    static Generator velocities(uint8_t low, uint8_t high) { return {44, low, high}; }
    // E.g. index 300 (0x012C) gives low 44 and high 1.
    static Generator instrument(uint16_t index) { return {41, uint8_t(index & 0xFF), uint8_t(index >> 8)}; }
    static Generator sample(uint16_t index) { return {53, uint8_t(index & 0xFF), uint8_t(index >> 8)}; }
    static Generator pan(uint8_t value) { return {17, value, 0}; }

    // Each sample's points hold its own number, so a copy shows where it came from.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> smpl, shdr;
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            // Start counts points, not bytes: with the defaults the second sample starts at 100 +
            // 46 = 146.
            const uint32_t start = static_cast<uint32_t>(smpl.size() / 2);
            for (uint32_t p = 0; p < s.points; ++p)
                put16(smpl, static_cast<uint16_t>(1000 * (i + 1) + p));
            // The 46 zero points after each sample are the run the soundfont format expects
            // between samples.
            for (int p = 0; p < 46; ++p)
                put16(smpl, 0);
            shdr.resize(shdr.size() + 46);
            uint8_t* record = &shdr[shdr.size() - 46];
            // Names are cut to 19 characters, so the zero-filled 20-byte name field always ends in
            // a zero byte.
            std::memcpy(record, s.name.c_str(), std::min<size_t>(s.name.size(), 19));
            set32(record + 20, start);
            // The end excludes the trailing zeros: start + points.
            set32(record + 24, start + s.points);
            set32(record + 28, static_cast<uint32_t>(int64_t(start) + s.loopStartShift));
            set32(record + 32, static_cast<uint32_t>(int64_t(start) + s.loopEndShift));
            // Every sample gets rate 22050 and byte 40 set to 60; type goes little-endian into the
            // last two bytes.
            set32(record + 36, 22050);
            record[40] = 60;
            record[44] = s.type & 0xFF;
            record[45] = s.type >> 8;
        }
        // The closing record is named EOS, with all other fields zero.
        shdr.resize(shdr.size() + 46);
        std::memcpy(&shdr[shdr.size() - 46], "EOS", 3);

        std::vector<uint8_t> pdta;
        // Presets come before instruments, and shdr comes last.
        writeHeaders(pdta, presets, true);
        writeHeaders(pdta, instruments, false);
        chunk(pdta, "shdr", shdr);

        std::vector<uint8_t> info, sdta, body;
        chunk(info, "ifil", {2, 0, 1, 0});
        chunk(info, "isng", {'E', 'M', 'U', '8', '0', '0', '0', 0});
        chunk(info, "INAM", {'t', 'i', 'n', 'y', 0, 0});
        chunk(sdta, "smpl", smpl);
        if (with24BitSamples)
            chunk(sdta, "sm24", std::vector<uint8_t>(smpl.size() / 2, 0));
        list(body, "INFO", info);
        list(body, "sdta", sdta);
        list(body, "pdta", pdta);
        std::vector<uint8_t> file;
        // The outer chunk uses id RIFF with form type sfbk; it goes through list()'s id parameter.
        list(file, "sfbk", body, "RIFF");
        return file;
    }

private:
    static void put16(std::vector<uint8_t>& out, uint16_t value)
    {
        out.push_back(value & 0xFF);
        out.push_back(value >> 8);
    }
    static void set32(uint8_t* p, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = (value >> (8 * i)) & 0xFF;
    }
    // Exactly 4 id bytes are copied, then a little-endian 32-bit size of data alone, then data.
    static void chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& data)
    {
        out.insert(out.end(), id, id + 4);
        out.resize(out.size() + 4);
        set32(&out[out.size() - 4], static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    // The 4-byte type is put in front of data, so the written size counts the type too.
    static void list(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data,
                     const char* id = "LIST")
    {
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        chunk(out, id, body);
    }
    // Each header records the bag count reached before its zones, and each bag the generator count
    // reached before its generators. Header n's zones are therefore its bag index up to the next
    // header's, and each zone's generators run up to the next bag's index.
    static void writeHeaders(std::vector<uint8_t>& pdta, const std::vector<Header>& headers, bool presets)
    {
        std::vector<uint8_t> hdr, bag, mod, gen;
        uint16_t bags = 0, gens = 0;
        auto header = [&](const std::string& name, uint16_t program, uint16_t bank) {
            // Preset records are 38 bytes and instrument records 22; only program's low byte is
            // written.
            const size_t size = presets ? 38 : 22;
            hdr.resize(hdr.size() + size);
            uint8_t* record = &hdr[hdr.size() - size];
            std::memcpy(record, name.c_str(), std::min<size_t>(name.size(), 19));
            if (presets) {
                record[20] = program & 0xFF;
                record[22] = bank & 0xFF;
                record[23] = bank >> 8;
                record[24] = bags & 0xFF;
                record[25] = bags >> 8;
            } else {
                record[20] = bags & 0xFF;
                record[21] = bags >> 8;
            }
        };
        for (const Header& h : headers) {
            header(h.name, h.program, h.bank);
            for (const ZoneSpec& zone : h.zones) {
                put16(bag, gens);
                // The bag's second field, the modulator index, is always 0, since no modulators
                // are written.
                put16(bag, 0);
                ++bags;
                for (const Generator& g : zone.generators) {
                    put16(gen, g.id);
                    gen.push_back(g.low);
                    gen.push_back(g.high);
                    ++gens;
                }
            }
        }
        // The closing EOP or EOI header takes the final bag count. The extra bag after it holds
        // the final generator count, which gives the last real zone's generators an end.
        header(presets ? "EOP" : "EOI", 0, 0);
        put16(bag, gens);
        put16(bag, 0);
        // The modulator list is one zero record of 10 bytes, and the generator list ends with one
        // zero record of 4 bytes.
        mod.resize(10, 0);
        gen.resize(gen.size() + 4, 0);
        chunk(pdta, presets ? "phdr" : "inst", hdr);
        chunk(pdta, presets ? "pbag" : "ibag", bag);
        chunk(pdta, presets ? "pmod" : "imod", mod);
        chunk(pdta, presets ? "pgen" : "igen", gen);
    }
};

} // namespace audiotest
