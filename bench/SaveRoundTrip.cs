// The save round trip of the reference serializer (.NET's BinaryFormatter, run under Mono), for
// bench/save_side_by_side.sh to set beside the game's own.
//
//   mono SaveRoundTrip.exe SAVE [ROUNDS] [OUT]
//
// Reads the game's save file SAVE into the record class below (the save's class, its 57 fields in the
// file's order, in an assembly named as the file's library), then times ROUNDS round trips (serialize
// to memory, deserialize back) after a warm-up and prints the microseconds of one round trip, of one
// serialize and of one deserialize. With OUT, the record as this serializer writes it goes there, so the
// game's reader can be checked against it.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class PlayerData
{
    public int star1AllLevelInt0000;
    public int allStars00;
    public int StorgeCarWheelint0000;
    public float gameVolume0001;
    public float BalanceintSave;
    public float SoundValue0000;
    public bool CheckmarkSelectedCar1bool00;
    public bool CheckmarkSelectedCar2bool00;
    public bool CheckmarkSelectedCar3bool00;
    public bool CheckmarkSelectedCar4bool00;
    public bool CheckmarkSelectedCar5bool00;
    public bool CheckmarkSelectedCar6bool00;
    public bool CheckmarkSelectedCar7bool00;
    public bool CheckmarkSelectedCar8bool00;
    public bool CheckmarkSelectedCar9bool00;
    public bool CheckmarkSelectedCar10bool00;
    public bool missionComplatebool000;
    public float storgeCar01Trans0000;
    public float storgeCar02Trans0000;
    public float storgeCar03Trans0000;
    public float storgeCar04Trans0000;
    public float storgeCar05Trans0000;
    public float storgeCar06Trans0000;
    public float storgeCar07Trans0000;
    public float storgeCar08Trans0000;
    public float storgeCar09Trans0000;
    public float storgeCar10Trans0000;
    public float Time_Player000;
    public List<string> StorgeBuyCar000;
    public List<string> StorgeStar000;
    public List<string> storgeLevelComplate0000;
    public List<string> storgeCar01Selected0000;
    public List<string> storgeCar02Selected0000;
    public List<string> storgeCar03Selected0000;
    public List<string> storgeCar04Selected0000;
    public List<string> storgeCar05Selected0000;
    public List<string> storgeCar06Selected0000;
    public List<string> storgeCar07Selected0000;
    public List<string> storgeCar08Selected0000;
    public List<string> storgeCar09Selected0000;
    public List<string> storgeCar10Selected0000;
    public List<string> storgTimeWinner0000;
    public List<string> storgeVehicleValidWinner0000;
    public List<string> storgeCarColor0000;
    public List<string> storgeCarTires0000;
    public float[] storgeTiresPrice0000;
    public float[] transPrice0000;
    public float[] enginePrice0000;
    public float[] fuelPrice0000;
    public float[] storgeColorPrice0000;
    public float[] storgeCarsEngine0000;
    public float[] storgeCarsFuel0000;
    public string carNameSelect0000;
    public string lastcarNameSelect0000;
    public string colliderTires0000;
    public string levelSelected0000;
    public bool winSomeCoinBool000;
}

public static class SaveRoundTrip
{
    static double Micros(Stopwatch w, int rounds)
    {
        return w.Elapsed.TotalMilliseconds * 1000.0 / rounds;
    }

    public static int Main(string[] args)
    {
        if (args.Length < 1)
        {
            Console.Error.WriteLine("usage: mono SaveRoundTrip.exe SAVE [ROUNDS] [OUT]");
            return 2;
        }
        int rounds = args.Length > 1 ? int.Parse(args[1]) : 20000;
        var formatter = new BinaryFormatter();
        PlayerData record;
        using (var file = File.OpenRead(args[0]))
            record = (PlayerData)formatter.Deserialize(file);

        var buffer = new MemoryStream(8192);
        Func<PlayerData, PlayerData> roundTrip = r =>
        {
            buffer.SetLength(0);
            formatter.Serialize(buffer, r);
            buffer.Position = 0;
            return (PlayerData)formatter.Deserialize(buffer);
        };
        // Warm-up: the JIT compiles every path and the formatter fills its type caches.
        for (int i = 0; i < Math.Max(1000, rounds / 10); ++i)
            record = roundTrip(record);

        var whole = Stopwatch.StartNew();
        for (int i = 0; i < rounds; ++i)
            record = roundTrip(record);
        whole.Stop();

        var encode = new Stopwatch();
        for (int i = 0; i < rounds; ++i)
        {
            buffer.SetLength(0);
            encode.Start();
            formatter.Serialize(buffer, record);
            encode.Stop();
        }
        byte[] bytes = buffer.ToArray();
        var decode = new Stopwatch();
        for (int i = 0; i < rounds; ++i)
        {
            var input = new MemoryStream(bytes, false);
            decode.Start();
            record = (PlayerData)formatter.Deserialize(input);
            decode.Stop();
        }

        Console.WriteLine("BinaryFormatter round trip {0:F2} us  serialize {1:F2} us  deserialize {2:F2} us  " +
                          "({3} rounds, {4} bytes)",
                          Micros(whole, rounds), Micros(encode, rounds), Micros(decode, rounds), rounds,
                          bytes.Length);
        if (args.Length > 2)
            File.WriteAllBytes(args[2], bytes);
        return 0;
    }
}
